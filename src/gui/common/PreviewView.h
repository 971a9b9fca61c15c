#pragma once
// A picture view for the operation previews: fits the picture into its box until a zoom
// button is used, then shows it at the chosen zoom (a percentage), centred and cut at the
// box's edges.

#include <QImage>
#include <QPixmap>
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
    void setZoom(double percent);  // stops fitting
    // Five points more or less; a result of 0 or less is ignored.
    void zoomIn();
    void zoomOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
    bool fitting_ = true;
    double zoom_ = 100.0;
    QPixmap scaled_;  // the picture at the zoom in effect, made when first painted
};

}  // namespace tolvane::gui
