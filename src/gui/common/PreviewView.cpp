#include "gui/common/PreviewView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/imaging/ops/Zoom.h"

namespace tolvane::gui {

namespace {

// Beyond this many pixels the view samples instead of filtering, so a large photo is
// redrawn in a few milliseconds.
constexpr qint64 kSmoothScaleLimit = 4'000'000;

}  // namespace

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    setMinimumSize(60, 60);
}

void PreviewView::setImage(const QImage& image) {
    image_ = image;
    scaled_ = QPixmap();
    update();
}

double PreviewView::zoom() const {
    if (!fitting_ || image_.isNull()) return zoom_;
    return std::min(double(width()) / image_.width(), double(height()) / image_.height()) * 100.0;
}

void PreviewView::fitToBox() {
    fitting_ = true;
    scaled_ = QPixmap();
    update();
}

void PreviewView::setZoom(double percent) {
    if (percent <= 0.0) return;
    fitting_ = false;
    zoom_ = percent;
    scaled_ = QPixmap();
    update();
}

void PreviewView::zoomIn() { setZoom(imaging::ops::NextZoom(zoom(), true)); }

void PreviewView::zoomOut() { setZoom(imaging::ops::NextZoom(zoom(), false)); }

void PreviewView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    if (scaled_.isNull()) {
        const double factor = zoom() / 100.0;
        const QSize size(std::max(1, int(std::lround(image_.width() * factor))),
                         std::max(1, int(std::lround(image_.height() * factor))));
        const qint64 pixels = qint64(image_.width()) * image_.height();
        const Qt::TransformationMode mode =
            pixels > kSmoothScaleLimit ? Qt::FastTransformation : Qt::SmoothTransformation;
        scaled_ = QPixmap::fromImage(size == image_.size() ? image_ : image_.scaled(size, Qt::IgnoreAspectRatio, mode));
    }
    QPainter painter(this);
    painter.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2, scaled_);
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    if (fitting_) scaled_ = QPixmap();
    QWidget::resizeEvent(event);
}

}  // namespace tolvane::gui
