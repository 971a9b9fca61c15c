/*
 * Loads a file into the preview without blocking the window. loadFile starts a read on a worker
 * thread through QtConcurrent, and the watcher's finished signal brings the result back to
 * loadFinished on the window's thread. Only one read runs at a time. A pick made meanwhile is kept
 * as the single pending path and started when the current read ends, so picks in between are
 * dropped, and a blank made during a read throws that read's result away. The fitted pixmap is
 * made on the worker or on first paint, and is dropped on every resize.
 */
#include "gui/app/PreviewImage.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/platform/Thumbnails.h"
#include "gui/common/ShownImageReading.h"

namespace tolvane::gui {

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageEn1"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    connect(&watcher_, &QFutureWatcher<LoadResult>::finished, this, &PreviewImage::loadFinished);
}

// Waits for a running read so that the watcher is not destroyed while its task still runs.
PreviewImage::~PreviewImage() { watcher_.waitForFinished(); }

void PreviewImage::loadFile(const QString& path) {
    if (loading_) {
        // A pick after a blank undoes the blank's discard, so this newer file is shown; a later
        // pick overwrites pendingPath_.
        discardLoading_ = false;
        pendingPath_ = path;
        pending_ = true;
        return;
    }
    startLoad(path);
}

void PreviewImage::startLoad(const QString& path) {
    loading_ = true;
    loadingPath_ = path;
    const QSize box = size();
    // The path, the box size at this moment and the read options are captured by value for the
    // worker.
    watcher_.setFuture(QtConcurrent::run([path, box, read = ShownImageReadOptions()]() {
        LoadResult result;
        try {
            result.image = imaging::LoadImageByExtension(path, read);
            result.fitted = platform::ReduceToFit(result.image, box);
            result.box = box;
        } catch (const Error& e) {
            result.error = e.message();
        } catch (const std::exception& e) {
            result.error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()));
        }
        return result;
    }));
}

void PreviewImage::loadFinished() {
    const LoadResult result = watcher_.result();
    loading_ = false;
    if (discardLoading_) {
        discardLoading_ = false;
        return;
    }
    if (pending_) {  // a newer pick replaces this one
        pending_ = false;
        startLoad(pendingPath_);
        return;
    }
    if (!result.error.isEmpty()) {
        blank();
        emit loadFailed(result.error);
        return;
    }
    setImage(result.image, loadingPath_);
    // The worker's scaled copy is kept only if the widget has not been resized since the read
    // began; otherwise paintEvent scales anew.
    if (result.box == size()) fitted_ = QPixmap::fromImage(result.fitted);
}

void PreviewImage::setImage(const QImage& image, const QString& path) {
    image_ = image;
    fitted_ = QPixmap();
    setToolTip(path);
    update();
    emit imageChanged();
}

void PreviewImage::blank() {
    pending_ = false;
    // A discard is asked for only while a read runs, so that read's result is not shown
    // afterwards.
    discardLoading_ = loading_;
    image_ = QImage();
    fitted_ = QPixmap();
    setToolTip(QString());
    update();
    emit imageChanged();
}

void PreviewImage::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    if (fitted_.isNull()) fitted_ = QPixmap::fromImage(platform::ReduceToFit(image_, size()));
    QPainter painter(this);
    // Centred in the widget: 200 wide with a 150 wide pixmap draws at x 25.
    painter.drawPixmap((width() - fitted_.width()) / 2, (height() - fitted_.height()) / 2, fitted_);
}

void PreviewImage::resizeEvent(QResizeEvent* event) {
    fitted_ = QPixmap();
    QWidget::resizeEvent(event);
}

}  // namespace tolvane::gui
