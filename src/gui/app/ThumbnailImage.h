#pragma once
// The picture of one thumbnail: shows the small copy centred in its box and starts a drag
// onto the task list when the mouse moves with a button held after a press on it.

#include <QLabel>
#include <QPoint>

namespace tolvane::gui {

class ThumbnailView;

class ThumbnailImage : public QLabel {
    Q_OBJECT

public:
    ThumbnailImage(ThumbnailView* view, int index, QWidget* parent);
    int index() const { return index_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ThumbnailView* view_;
    int index_;
    QPoint pressPosition_;
    bool dragArmed_ = false;
};

}  // namespace tolvane::gui
