#pragma once
// Paints one tile of the thumbnail view: the face (navy when highlighted), the picture
// centred in its box (or a "cannot be read" sign), and a check box with the file name on
// the button face so the name stays readable. The colours are the view's palette at paint
// time, so a new skin recolours every tile.

#include <QStyledItemDelegate>

namespace tolvane::gui {

class ThumbnailView;

class ThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ThumbnailDelegate(ThumbnailView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The whole grid cell: the tile and the gap to the next one.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The parts of a tile whose cell starts at `cell`.
    static QRect tileRect(QPoint cell);
    static QRect pictureRect(QPoint cell);
    static QRect checkRect(QPoint cell);

private:
    ThumbnailView* view_;
};

}  // namespace tolvane::gui
