/*
 * A wrapping icon-mode list of file tiles over a ThumbnailModel, painted by ThumbnailDelegate. It
 * does its own highlighting, checking, keyboard moves, drags and tooltips instead of using the
 * list's selection. Every scroll, resize, show, hide and new file list restarts a zero-delay
 * single-shot timer, so a burst of them ends in one askForVisiblePictures call. That call trims
 * held pictures far from view and emits the Wanted rows in view as jobs, whose results come back
 * through showPicture.
 */
#include "gui/app/ThumbnailView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include "gui/app/SizeTexts.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailDelegate.h"

namespace tolvane::gui {

namespace {

// Rows built beyond the visible ones, so that a step of the scroll bar finds them ready.
constexpr int kRowsAhead = 1;
// Pictures are let go this many screens away from the view (at least this many tiles), which
// bounds the memory of any folder while scrolling back and forth stays cheap.
constexpr int kScreensKept = 4;
constexpr int kTilesKeptAtLeast = 500;

}  // namespace

ThumbnailView::ThumbnailView(QWidget* parent) : QListView(parent), model_(new ThumbnailModel(this)) {
    setObjectName(QStringLiteral("scbList"));
    setModel(model_);
    setItemDelegate(new ThumbnailDelegate(this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setGridSize(QSize(kColumnPitch, kRowPitch));
    setSpacing(0);
    setUniformItemSizes(true);
    // No selection: highlighted_ stands in for it, and the check marks live in the model.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setBackgroundRole(QPalette::Window);
    // The view takes the keyboard as a whole; its check boxes are toggled with Space.
    setFocusPolicy(Qt::StrongFocus);
    askTimer_.setSingleShot(true);
    askTimer_.setInterval(0);
    connect(&askTimer_, &QTimer::timeout, this, &ThumbnailView::askForVisiblePictures);
}

int ThumbnailView::columns() const {
    const int n = count();
    if (n < 2) return 1;
    // Layout in a QListView is deferred, so it is done now to keep rectForIndex from reading stale
    // positions. Tiles are counted while they share tile 0's y; with 5 tiles to a row the loop
    // stops at index 5.
    const_cast<ThumbnailView*>(this)->executeDelayedItemsLayout();
    const int firstRowY = rectForIndex(model_->index(0)).y();
    int column = 1;
    while (column < n && rectForIndex(model_->index(column)).y() == firstRowY) ++column;
    return column;
}

QRect ThumbnailView::tileRect(int index) const {
    if (index < 0 || index >= count()) return {};
    const_cast<ThumbnailView*>(this)->executeDelayedItemsLayout();
    return ThumbnailDelegate::tileRect(rectForIndex(model_->index(index)).topLeft());
}

QString ThumbnailView::fileNameAt(int index) const {
    return index >= 0 && index < count() ? model_->entry(index).fileName : QString();
}
QString ThumbnailView::fullPathAt(int index) const {
    return index >= 0 && index < count() ? model_->entry(index).fullPath : QString();
}
QString ThumbnailView::fileSizeTextAt(int index) const {
    return index >= 0 && index < count() ? model_->entry(index).fileSizeText : QString();
}
bool ThumbnailView::isUnreadable(int index) const {
    return index >= 0 && index < count() && model_->pictureState(index) == ThumbnailModel::Picture::Unreadable;
}
bool ThumbnailView::isChecked(int index) const { return index >= 0 && index < count() && model_->isChecked(index); }

QString ThumbnailView::sizeTextAt(int index) const {
    if (index < 0 || index >= count() || isUnreadable(index)) return {};
    const QString built = model_->imageSizeText(index);
    // A tile never scrolled into view has no picture yet; its header says the size.
    return built.isEmpty() ? ImageSizeText(fullPathAt(index)) : built;
}

void ThumbnailView::setChecked(int index, bool checked) {
    if (!model_->setChecked(index, checked)) return;
    highlight(index);
    emit checkChanged(index);
}

void ThumbnailView::setFiles(const QList<ThumbnailEntry>& files) {
    // Indices from the old list would point at other files, so the highlight and any armed drag
    // are cleared before the reset.
    highlighted_ = -1;
    dragIndex_ = -1;
    model_->setEntries(files);
    askSoon();
}

void ThumbnailView::showPicture(const ThumbnailResult& result) {
    model_->setPicture(result.fileIndex, result.loaded, result.thumbnail);
}

void ThumbnailView::askSoon() { askTimer_.start(); }

void ThumbnailView::askForVisiblePictures() {
    QList<ThumbnailJob> jobs;
    const int n = count();
    // A hidden or empty view still emits, with an empty list that asks for no picture at all.
    if (!isVisible() || n == 0) {
        emit picturesWanted(jobs);
        return;
    }
    const int perRow = columns();
    const int top = verticalScrollBar()->value();
    const int firstRow = top / kRowPitch;
    // Say the row pitch is 150, the viewport 600 high, the scroll value 300 and 4 tiles to a row:
    // firstRow is 2 and lastRow is 899 / 150 + 1 = 6, so tiles 8 to 27 are asked for, clamped to
    // the last tile.
    const int lastRow = (top + viewport()->height() - 1) / kRowPitch + kRowsAhead;
    const int first = std::min(n - 1, firstRow * perRow);
    const int last = std::min(n - 1, (lastRow + 1) * perRow - 1);
    // Those 20 tiles give a margin of max(500, 80) = 500, so pictures are kept for rows -492 to
    // 527 and let go beyond.
    const int margin = std::max(kTilesKeptAtLeast, kScreensKept * (last - first + 1));
    model_->keepPicturesOnlyIn(first - margin, last + margin);
    for (int row = first; row <= last; ++row)
        if (model_->pictureState(row) == ThumbnailModel::Picture::Wanted) jobs.append({row, fullPathAt(row)});
    emit picturesWanted(jobs);
}

void ThumbnailView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    askSoon();
}

void ThumbnailView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    askSoon();
}

void ThumbnailView::hideEvent(QHideEvent* event) {
    QListView::hideEvent(event);
    askSoon();  // asks for nothing: the builds under way stop
}

void ThumbnailView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    askSoon();
}

int ThumbnailView::keyboardTarget(int key) const {
    const int last = count() - 1;
    const int current = highlighted_;
    // Any key other than End, whether handled below or not, goes to the first tile here.
    if (current < 0) return key == Qt::Key_End ? last : 0;  // the first key press lands on a tile
    const int perRow = columns();
    const int rowsPerPage = std::max(1, viewport()->height() / kRowPitch);
    switch (key) {
        case Qt::Key_Left:
            return std::max(0, current - 1);
        case Qt::Key_Right:
            return std::min(last, current + 1);
        case Qt::Key_Up:
            return current >= perRow ? current - perRow : current;
        // From the row above a shorter last row, Down lands on the last tile.
        case Qt::Key_Down:
            // With 4 to a row and 10 tiles, Down from 6 goes to min(9, 10) = 9; from 8 or 9, on
            // the last row, it stays put.
            return current / perRow < last / perRow ? std::min(last, current + perRow) : current;
        case Qt::Key_PageUp:
            // PageUp keeps the column: with 4 to a row and 3 rows to a page, 13 goes to 1, and 9
            // (which would give -3) stops at 9 % 4 = 1 on the first row.
            return std::max(current % perRow, current - rowsPerPage * perRow);
        case Qt::Key_PageDown:
            // PageDown is only clamped to the last tile, which may be in another column.
            return std::min(last, current + rowsPerPage * perRow);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return last;
        default:
            return -1;
    }
}

void ThumbnailView::keyPressEvent(QKeyEvent* event) {
    // Ctrl and Alt combinations, and any key on an empty view, go to QListView unchanged.
    if (count() == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QListView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Space:
            // setChecked also highlights the tile and emits checkChanged, but only when the mark
            // really flips.
            if (highlighted_ >= 0) setChecked(highlighted_, !isChecked(highlighted_));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (highlighted_ >= 0) emit openRequested(fullPathAt(highlighted_));
            return;
        default:
            break;
    }
    const int target = keyboardTarget(event->key());
    if (target < 0) {
        QListView::keyPressEvent(event);
        return;
    }
    if (target != highlighted_) highlight(target);
    // Scrolls even when the target was already highlighted; any scroll this causes passes through
    // scrollContentsBy and so asks for pictures again.
    scrollTo(model_->index(target));
}

ThumbnailView::Part ThumbnailView::partAt(const QPoint& point, int* index) const {
    const QModelIndex at = indexAt(point);
    *index = at.isValid() ? at.row() : -1;
    if (!at.isValid()) return Part::None;
    const QPoint cell = visualRect(at).topLeft();
    // The check box is tried before the picture, and both before the whole tile that contains
    // them, so the check strip wins wherever it overlaps the picture box.
    if (ThumbnailDelegate::checkRect(cell).contains(point)) return Part::CheckBox;
    if (ThumbnailDelegate::pictureRect(cell).contains(point)) return Part::Picture;
    if (ThumbnailDelegate::tileRect(cell).contains(point)) return Part::Tile;
    *index = -1;  // the gap between tiles
    return Part::None;
}

void ThumbnailView::mousePressEvent(QMouseEvent* event) {
    int index = -1;
    const Part part = partAt(event->position().toPoint(), &index);
    // Each press disarms any drag left from before; a press in the gap between tiles ends here.
    dragIndex_ = -1;
    event->accept();
    if (part == Part::None) return;
    if (part == Part::CheckBox && event->button() == Qt::LeftButton) {
        // A left click on the check box toggles it and arms no drag; any other button there falls
        // through to highlight the tile.
        setChecked(index, !isChecked(index));
        return;
    }
    // Any button highlights and previews; the left one arms the drag onto the task list.
    pressPosition_ = event->position().toPoint();
    if (event->button() == Qt::LeftButton) dragIndex_ = index;
    highlight(index);
}

void ThumbnailView::mouseMoveEvent(QMouseEvent* event) {
    if (dragIndex_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance()) return;
    const int index = dragIndex_;
    dragIndex_ = -1;
    startDrag(index);
}

void ThumbnailView::mouseReleaseEvent(QMouseEvent* event) {
    dragIndex_ = -1;
    event->accept();
}

void ThumbnailView::mouseDoubleClickEvent(QMouseEvent* event) {
    int index = -1;
    if (partAt(event->position().toPoint(), &index) == Part::Picture) emit openRequested(fullPathAt(index));
    event->accept();
}

void ThumbnailView::startDrag(int index) {
    auto* data = new QMimeData;
    const QString path = fullPathAt(index);
    // The payload is the row and the path on two lines in UTF-8, plus the file as a URL for
    // targets that take plain files.
    data->setData(QLatin1String(kThumbnailMime), QStringLiteral("%1\n%2").arg(index).arg(path).toUtf8());
    data->setUrls({QUrl::fromLocalFile(path)});
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QImage& picture = model_->picture(index);
    // A tile whose picture was never built, or was let go, drags with no pixmap.
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction);
}

void ThumbnailView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuWanted(event->globalPos());
    event->accept();
}

bool ThumbnailView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    int index = -1;
    QString text;
    switch (partAt(help->pos(), &index)) {
        case Part::Picture:
            text = fullPathAt(index);
            break;
        case Part::CheckBox:
            text = sizeTextAt(index);
            break;
        case Part::Tile:
            text = fileSizeTextAt(index);
            break;
        case Part::None:
            break;
    }
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport());
    // Tooltip events are always taken here and never passed on; an empty text, as over the gap or
    // an unreadable tile's check box, hides any tooltip already up.
    return true;
}

void ThumbnailView::highlight(int index) {
    if (index < 0 || index >= count()) return;
    const int previous = highlighted_;
    highlighted_ = index;
    if (previous >= 0 && previous < count()) update(model_->index(previous));
    update(model_->index(index));
    // The preview request goes out on every call, even when the index was already highlighted.
    emit previewRequested(fullPathAt(index));
}

}  // namespace tolvane::gui
