/*
 * Paints each thumbnail tile from the view's model and palette, and gives the tile's face, picture
 * box and check box as static rectangles measured from a grid cell's top-left corner. The view
 * hit-tests clicks and tooltips with these same rectangles, so what is drawn and what answers the
 * mouse stay in line. sizeHint is the grid pitch, while the tile is the smaller panel, which
 * leaves the gap between tiles.
 */
#include "gui/app/ThumbnailDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

#include "gui/app/ThumbnailModel.h"
#include "gui/app/ThumbnailView.h"

namespace tolvane::gui {

namespace {

const QColor kNavy(0, 0, 0x80);

// Pen and font changes stay between save() and restore(), so paint() goes on with the painter as
// it was; the font is one point smaller, but never under 6 points.
void PaintUnreadableSign(QPainter* painter, const QRect& box, const QColor& ink) {
    // A crossed frame with the reason, drawn small so it reads as a sign, not a picture.
    const QRect frame = box.adjusted(18, 6, -18, -6);
    painter->save();
    painter->setPen(QPen(ink, 1, Qt::DashLine));
    painter->drawRect(frame);
    QFont font = painter->font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1));
    painter->setFont(font);
    painter->setPen(ink);
    painter->drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Cannot be read"));
    painter->restore();
}

}  // namespace

ThumbnailDelegate::ThumbnailDelegate(ThumbnailView* view) : QStyledItemDelegate(view), view_(view) {}

QRect ThumbnailDelegate::tileRect(QPoint cell) {
    return {cell, QSize(ThumbnailView::kPanelWidth, ThumbnailView::kPanelHeight)};
}

QRect ThumbnailDelegate::pictureRect(QPoint cell) {
    return {cell + ThumbnailView::kPictureOffset, ThumbnailView::kPictureBox};
}

QRect ThumbnailDelegate::checkRect(QPoint cell) {
    const QPoint topLeft = cell + ThumbnailView::kCheckOffset;
    // A fixed 100 pixels wide, running from the check offset down to 2 pixels above the tile's
    // bottom edge.
    return {topLeft, QSize(100, ThumbnailView::kPanelHeight - ThumbnailView::kCheckOffset.y() - 2)};
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {ThumbnailView::kColumnPitch, ThumbnailView::kRowPitch};
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette& palette = view_->palette();
    const QColor face = palette.color(QPalette::Button);
    const bool navy = view_->isNavy(index.row());
    const QPoint cell = option.rect.topLeft();
    painter->fillRect(tileRect(cell), navy ? kNavy : face);

    const QRect box = pictureRect(cell);
    const QImage picture = index.data(ThumbnailModel::PictureRole).value<QImage>();
    if (!picture.isNull()) {
        // A picture no larger than the box is drawn at its own size and centred: a 60 by 40
        // picture in a 100 by 80 box starts 20 pixels in from the box's left and top.
        const QSize shown = picture.size().boundedTo(box.size());
        const QRect target(
            box.topLeft() + QPoint((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2), shown);
        painter->drawImage(target, picture);
    } else if (index.data(ThumbnailModel::UnreadableRole).toBool()) {
        // Only a row whose build failed gets the sign; a row still waiting for its picture leaves
        // the box as bare tile colour.
        PaintUnreadableSign(painter, box, navy ? QColor(Qt::white) : palette.color(QPalette::WindowText));
    }

    const QRect check = checkRect(cell);
    painter->fillRect(check, face);
    QStyleOptionButton button;
    button.initFrom(view_);
    button.rect = check;
    button.state = QStyle::State_Enabled |
                   (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    button.palette.setColor(QPalette::ButtonText, palette.color(QPalette::WindowText));
    button.palette.setColor(QPalette::WindowText, palette.color(QPalette::WindowText));
    QStyle* style = view_->style();
    // The name gets what is left after the indicator and its spacing, so a long name ends in an
    // ellipsis instead of running out of the 100-pixel strip.
    const int textWidth = check.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, &button, view_) -
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &button, view_);
    button.text = button.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth);
    style->drawControl(QStyle::CE_CheckBox, &button, painter, view_);
}

}  // namespace tolvane::gui
