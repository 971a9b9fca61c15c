#include "gui/common/PreviewRenderer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"

namespace tolvane::gui {

struct PreviewRenderer::Decoded {
    QString file;
    qint64 size = -1;
    QDateTime modified;
    QImage image;
};

PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent), decoded_(std::make_shared<Decoded>()) {
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &PreviewRenderer::finished);
}

PreviewRenderer::~PreviewRenderer() { watcher_.waitForFinished(); }

void PreviewRenderer::render(const QString& file, batch::ImageWork effect) {
    Request request{file, std::move(effect)};
    if (busy_) {
        pending_ = std::move(request);
        return;
    }
    start(std::move(request));
}

void PreviewRenderer::start(Request request) {
    busy_ = true;
    watcher_.setFuture(QtConcurrent::run([decoded = decoded_, request = std::move(request)]() {
        Result result;
        try {
            const QFileInfo info(request.file);
            if (decoded->file != request.file || decoded->size != info.size() ||
                decoded->modified != info.lastModified() || decoded->image.isNull()) {
                decoded->image = QImage();
                decoded->image = imaging::LoadImageByExtension(request.file);
                decoded->file = request.file;
                decoded->size = info.size();
                decoded->modified = info.lastModified();
            }
            result.image = decoded->image;
            if (request.effect) request.effect(result.image);
        } catch (const Error& e) {
            result.error = e.message();
        } catch (const std::exception& e) {
            result.error = QStringLiteral("%1: %2").arg(request.file, QString::fromUtf8(e.what()));
        }
        return result;
    }));
}

void PreviewRenderer::finished() {
    if (pending_) {  // newer settings came in meanwhile: this result is already stale
        Request next = std::move(*pending_);
        pending_.reset();
        start(std::move(next));
        return;
    }
    busy_ = false;
    const Result result = watcher_.result();
    if (result.error.isEmpty())
        emit rendered(result.image);
    else
        emit failed(result.error);
}

}  // namespace tolvane::gui
