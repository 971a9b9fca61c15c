/*
 * Runs preview requests one at a time on a Qt thread-pool worker through QtConcurrent, keeping the
 * last decoded image in a shared Decoded record so later requests for the same unchanged file skip
 * decoding. render() either starts a job or parks the request in pending_, where a newer request
 * replaces an older parked one. When a job ends, finished() either starts the parked request and
 * drops the result, or clears busy_ and emits rendered or failed. A new job starts only while no
 * other runs, so one job at a time touches Decoded.
 */
#include "gui/common/PreviewRenderer.h"

#include <sys/stat.h>

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include "core/batch/WorkSource.h"
#include "core/common/Error.h"
#include "core/common/NativeName.h"
#include "core/imaging/ImageFiles.h"
#include "gui/common/ShownImageReading.h"

namespace tolvane::gui {

namespace {

// What tells a rewritten file from the one decoded: a replaced file (as every writer of this
// program leaves it) has another identity, an edited one another size or time.
struct FileStamp {
    // A failed stat leaves every field at -1, so two failed stats compare equal; the file name,
    // read options or a null image then decide whether to decode again.
    long long size = -1, modifiedNs = -1, inode = -1, device = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& file) {
    struct stat info {};
    if (::stat(NativeName(file).constData(), &info) != 0) return {};
    // The modification time is joined into nanoseconds: 2 s and 5 ns give 2000000005.
    return {static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_ino), static_cast<long long>(info.st_dev)};
}

}  // namespace

struct PreviewRenderer::Decoded {
    QString file;
    FileStamp stamp;
    imaging::ReadOptions read;
    QImage image;
};

// The record exists from the start so the first job can compare against it; each job holds its own
// shared_ptr copy.
PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent), decoded_(std::make_shared<Decoded>()) {
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &PreviewRenderer::finished);
}

// Blocks until a running job returns, so none is left working when the renderer goes.
PreviewRenderer::~PreviewRenderer() { watcher_.waitForFinished(); }

void PreviewRenderer::render(const QString& file, batch::ImageWork effect) {
    // Read options are taken now, so a later change of them applies only to later requests.
    Request request{file, std::move(effect), ShownImageReadOptions()};
    if (busy_) {
        pending_ = std::move(request);
        return;
    }
    start(std::move(request));
}

void PreviewRenderer::start(Request request) {
    busy_ = true;
    // The lambda captures a copy of the shared_ptr and owns the request, so the job needs nothing
    // from the renderer while it runs.
    watcher_.setFuture(QtConcurrent::run([decoded = decoded_, request = std::move(request)]() {
        Result result;
        try {
            const FileStamp stamp = StampOf(request.file);
            // Any of these means the cached image cannot be reused: another file, the same file
            // rewritten, other read options, or no image yet.
            if (decoded->file != request.file || decoded->stamp != stamp || decoded->read != request.read ||
                decoded->image.isNull()) {
                // The old image and name are cleared before loading. If loading throws, the cache
                // then names no file and the next request decodes again.
                decoded->image = QImage();
                decoded->file.clear();
                decoded->image = imaging::LoadImageByExtension(request.file, request.read);
                decoded->file = request.file;
                decoded->stamp = stamp;
                decoded->read = request.read;
            }
            // QImage is implicitly shared: the effect's changes detach the copy, so the cached
            // decode stays untouched for the next request.
            result.image = decoded->image;
            // The effect may depend on the file (a stamp of the photo's own date).
            const batch::WorkSourceScope source(request.file);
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
    // Only a result that nothing newer replaced gets here, and busy_ is already clear so a handler
    // may call render() again.
    const Result result = watcher_.result();
    if (result.error.isEmpty())
        emit rendered(result.image);
    else
        emit failed(result.error);
}

}  // namespace tolvane::gui
