/*
 * Shows an image either fitted to the widget or at zoom_ percent, with centre_ as the image point
 * (in image pixels) held at the box middle. Every zoom change goes through zoomAround, which keeps
 * an anchor point still and then clamps the centre. paintEvent draws from a cached scaled_ pixmap;
 * any change of image, zoom or fitting clears it, so the next paint rebuilds it. Dragging shifts
 * centre_ by the pointer's movement divided by the zoom factor.
 */
#include "gui/common/PreviewView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/imaging/ops/Zoom.h"

namespace tolvane::gui {

namespace {

// Beyond this many pixels the view samples instead of filtering, so a large photo is
// redrawn in a few milliseconds.
constexpr qint64 kSmoothScaleLimit = 4'000'000;
// A zoomed picture up to this many pixels is scaled once and kept; a larger one (a photo at
// several times its size) is drawn a visible part at a time.
constexpr qint64 kKeptScaledLimit = 16'000'000;
// One wheel notch zooms by this factor; the zoom stays within these bounds.
constexpr double kWheelStep = 1.25;
// Wheel zoom is held between 1% and 3200%.
constexpr double kSmallestZoom = 1.0;
constexpr double kLargestZoom = 3200.0;

}  // namespace

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    setMinimumSize(60, 60);
}

void PreviewView::setImage(const QImage& image) {
    // The size is compared before image_ is replaced.
    const bool sameSize = image.size() == image_.size();
    image_ = image;
    // The cached scaling belongs to the old image.
    scaled_ = QPixmap();
    // A new rendering of the same picture keeps the place the user moved to.
    if (!sameSize) centre_ = QPointF(image_.width() / 2.0, image_.height() / 2.0);
    // Clamping comes after the possible recentring, because the new image's size changes the
    // allowed range.
    clampCentre();
    showMoveCursor();
    update();
}

double PreviewView::zoom() const {
    if (!fitting_ || image_.isNull()) return zoom_;
    // Fitted zoom is the smaller of the two ratios: a 400x300 box and an 800x400 image give
    // min(0.5, 0.75) × 100 = 50.
    return std::min(double(width()) / image_.width(), double(height()) / image_.height()) * 100.0;
}

QPointF PreviewView::centre() const {
    // While fitting, the whole picture is shown, so its middle is at the box middle.
    return fitting_ ? QPointF(image_.width() / 2.0, image_.height() / 2.0) : centre_;
}

void PreviewView::fitToBox() {
    fitting_ = true;
    scaled_ = QPixmap();
    showMoveCursor();
    update();
}

void PreviewView::setZoom(double percent) { zoomAround(percent, boxMiddle()); }

void PreviewView::zoomIn() { setZoom(imaging::ops::NextZoom(zoom(), true)); }

void PreviewView::zoomOut() { setZoom(imaging::ops::NextZoom(zoom(), false)); }

void PreviewView::zoomAround(double percent, QPointF anchor) {
    // A zero or negative zoom is ignored.
    if (percent <= 0.0) return;
    // held is the image point now under anchor. With centre x 500 at 100% and anchor 100 px right
    // of the middle, held x is 600. At 200% the new centre x is 600 − 100/2 = 550, which keeps
    // point 600 under the anchor.
    const QPointF held = centre() + (anchor - boxMiddle()) / (zoom() / 100.0);
    fitting_ = false;
    zoom_ = percent;
    centre_ = held - (anchor - boxMiddle()) / (zoom_ / 100.0);
    clampCentre();
    scaled_ = QPixmap();
    showMoveCursor();
    update();
}

void PreviewView::clampCentre() {
    if (fitting_ || image_.isNull()) return;
    const double factor = zoom_ / 100.0;
    // box is the box size in image pixels. For an image 1000 wide and a box 400 px wide at 200%
    // (200 image px), the centre x stays within [100, 900]. An image no larger than the box is
    // centred.
    const auto clamp = [](double value, double size, double box) {
        const double half = box / 2.0;
        return size <= box ? size / 2.0 : std::clamp(value, half, size - half);
    };
    centre_ = QPointF(clamp(centre_.x(), image_.width(), width() / factor),
                      clamp(centre_.y(), image_.height(), height() / factor));
}

bool PreviewView::canMove() const {
    if (fitting_ || image_.isNull()) return false;
    const double factor = zoom_ / 100.0;
    // Moving is possible only when the zoomed picture is wider or taller than the box.
    return image_.width() * factor > width() || image_.height() * factor > height();
}

void PreviewView::showMoveCursor() {
    if (canMove())
        setCursor(dragging_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        unsetCursor();
}

void PreviewView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    const double factor = zoom() / 100.0;
    const QSizeF shown(image_.width() * factor, image_.height() * factor);
    // topLeft is where image point (0,0) falls in the box, so that centre() lands at boxMiddle().
    const QPointF topLeft = boxMiddle() - centre() * factor;
    QPainter painter(this);
    // The shown size, not the source size, decides whether a scaled copy is kept.
    if (qint64(shown.width()) * qint64(shown.height()) > kKeptScaledLimit) {
        // Only the part in view, one picture pixel to many screen pixels.
        const QRectF source =
            QRectF(-topLeft / factor, QSizeF(width(), height()) / factor).intersected(QRectF(image_.rect()));
        const QRectF target(topLeft + source.topLeft() * factor, source.size() * factor);
        painter.drawImage(target, image_, source);
        return;
    }
    if (scaled_.isNull()) {
        // Each side is rounded and kept at least 1, so a tiny zoom still yields a valid pixmap.
        const QSize size(std::max(1, int(std::lround(shown.width()))), std::max(1, int(std::lround(shown.height()))));
        const qint64 pixels = qint64(image_.width()) * image_.height();
        // The filter is chosen by the source's pixel count, however far it is zoomed.
        const Qt::TransformationMode mode =
            pixels > kSmoothScaleLimit ? Qt::FastTransformation : Qt::SmoothTransformation;
        // At exactly the image's size no scaling is done.
        scaled_ = QPixmap::fromImage(size == image_.size() ? image_ : image_.scaled(size, Qt::IgnoreAspectRatio, mode));
    }
    // The pixmap is drawn at a whole-pixel position.
    painter.drawPixmap(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), scaled_);
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    // Only the fitted zoom depends on the box size, so only then is the cached scaling stale.
    if (fitting_) scaled_ = QPixmap();
    clampCentre();
    showMoveCursor();
    QWidget::resizeEvent(event);
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
    // Only a left press on a picture that can move starts a drag; other presses go to QWidget.
    if (event->button() != Qt::LeftButton || !canMove()) return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    showMoveCursor();
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    const QPoint now = event->position().toPoint();
    // Dragging 10 px right at 200% moves the centre 5 image px left, so the picture follows the
    // pointer. zoom_ is used directly because a drag only starts when not fitting.
    centre_ -= QPointF(now - dragFrom_) / (zoom_ / 100.0);
    dragFrom_ = now;
    clampCentre();
    update();
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    showMoveCursor();
}

void PreviewView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units per wheel notch, so a half-notch from a fine-grained wheel gives 0.5.
    const double notches = event->angleDelta().y() / 120.0;
    if (image_.isNull() || notches == 0.0) return QWidget::wheelEvent(event);
    // Notches compound: 2 notches multiply the zoom by 1.25² = 1.5625.
    const double next = std::clamp(zoom() * std::pow(kWheelStep, notches), kSmallestZoom, kLargestZoom);
    zoomAround(next, event->position());
    event->accept();
}

}  // namespace tolvane::gui
