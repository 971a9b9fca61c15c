#pragma once
// A picture view for the operation previews: fits the picture into its box until the user
// zooms (the zoom buttons, the wheel at the pointer, or 1:1), then shows it at that zoom (a
// percentage). A picture larger than the box is moved by dragging it, so a stamp or a
// watermark near an edge can be checked at any zoom.

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

namespace tolvane::gui {

class PreviewView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

    // The zoom in effect: the fitted one while fitting.
    double zoom() const;
    bool isFitting() const { return fitting_; }
    void fitToBox();
    void setZoom(double percent);  // stops fitting; keeps the picture's point at the centre
    // Five points more or less; a result of 0 or less is ignored.
    void zoomIn();
    void zoomOut();
    void showActualSize() { setZoom(100.0); }

    // The picture's point (in its own pixels) shown at the middle of the box.
    QPointF centre() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Zooms so that the picture's point under `anchor` (a point of the box) stays under it.
    void zoomAround(double percent, QPointF anchor);
    // Keeps the centre where the picture still covers the box (or in the middle of a
    // picture smaller than the box).
    void clampCentre();
    QPointF boxMiddle() const { return QPointF(width() / 2.0, height() / 2.0); }
    bool canMove() const;
    void showMoveCursor();

    QImage image_;
    bool fitting_ = true;
    double zoom_ = 100.0;
    QPointF centre_;   // in picture pixels; used when not fitting
    QPoint dragFrom_;  // the pointer's last place while dragging
    bool dragging_ = false;
    QPixmap scaled_;  // the whole picture at the zoom in effect, when that is small enough
};

}  // namespace tolvane::gui
