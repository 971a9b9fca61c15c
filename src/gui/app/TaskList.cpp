/*
 * Shows the task list as a table over a TaskListModel it creates and owns, and routes every change
 * to the list through that model. Adding skips paths that are already listed before any size is
 * measured. currentTaskRow_ is the row that Up and Down move: a mouse release, or a keyboard move
 * that leaves the new row selected, sets it, and removing or clearing rows resets it to -1. Drags
 * of the three own formats or of URLs are accepted, and a drop only emits dropReceived, leaving
 * the adding to the receiver.
 */
#include "gui/app/TaskList.h"

#include <QDragEnterEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include "gui/app/SizeTexts.h"

namespace tolvane::gui {

namespace {

// The columns' widths in a list no wider than their sum; a wider list gives Path the rest.
constexpr int kColumnWidths[TaskList::kColumnCount] = {130, 230, 100, 120, 70};

}  // namespace

// The model gets this view as its Qt parent, so it is deleted with the view. CustomContextMenu
// makes the view emit customContextMenuRequested instead of opening a menu itself.
TaskList::TaskList(QWidget* parent) : QTableView(parent), model_(new TaskListModel(this)) {
    setObjectName(QStringLiteral("ltvList"));
    setModel(model_);
    for (int column = 0; column < kColumnCount; ++column) setColumnWidth(column, kColumnWidths[column]);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    // Rows are the font's height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

QString TaskList::cellText(int row, Column column) const { return model_->text(row, column); }

QString TaskList::fullPathAt(int index) const {
    // An index outside 0..entryCount()-1 gives an empty string rather than failing.
    return index >= 0 && index < entryCount() ? tasks().at(index).fullPath() : QString();
}

QStringList TaskList::fullPaths() const { return tasks().fullPaths(); }

bool TaskList::IsInTaskList(const QString& fullPath) const { return tasks().contains(fullPath); }

bool TaskList::AddFileToTaskList(const QString& fullPath) {
    // Returning here first means a file that is already listed is never measured by ImageSizeText
    // or FileSizeText.
    if (tasks().contains(fullPath)) return false;
    return model_->append(fullPath, ImageSizeText(fullPath), FileSizeText(fullPath));
}

bool TaskList::AddThumbToTaskList(const QString& fullPath, const QString& sizeText) {
    if (tasks().contains(fullPath)) return false;
    return model_->append(fullPath, sizeText, FileSizeText(fullPath));
}

void TaskList::setStatus(int index, batch::RowStatus status) { model_->setStatus(index, status); }

void TaskList::resetStatuses() { model_->resetStatuses(); }

void TaskList::renameEntry(int index, const QString& newFullPath) { model_->repoint(index, newFullPath); }

void TaskList::followUndoneRenames(const batch::UndoReport& report) {
    // The paths as they stand before any entry follows: each step names another file, so
    // one lookup table serves the whole report (a run may have renamed thousands).
    QHash<QString, int> indexOf;
    const QStringList paths = fullPaths();
    for (int index = 0; index < paths.size(); ++index) indexOf.insert(paths[index], index);
    // Only steps that put a name back move an entry: the entry listing step.path now lists
    // step.detail. Paths with no entry are passed over.
    for (const batch::UndoStep& step : report.steps) {
        if (step.outcome != batch::UndoStep::Outcome::RenamedBack) continue;
        if (const auto found = indexOf.constFind(step.path); found != indexOf.cend()) renameEntry(*found, step.detail);
    }
}

int TaskList::firstSelectedRow() const {
    const QList<int> rows = selectedRowIndexes();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> TaskList::selectedRowIndexes() const {
    QList<int> rows;
    // With SelectRows behaviour every selected row is whole, so selectedRows() reports each one
    // once, in selection order rather than row order, hence the sort.
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex& index : selected) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TaskList::moveCurrentUp() {
    // Only the contents move: the selection stays on the same row positions.
    if (!model_->swap(currentTaskRow_, currentTaskRow_ - 1)) return;
    --currentTaskRow_;
}

void TaskList::moveCurrentDown() {
    if (!model_->swap(currentTaskRow_, currentTaskRow_ + 1)) return;
    ++currentTaskRow_;
}

bool TaskList::removeSelected() {
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty()) return false;
    model_->remove(rows);
    // The remaining rows have shifted, so no row is current any more.
    currentTaskRow_ = -1;
    return true;
}

void TaskList::clearEntries() {
    model_->clear();
    currentTaskRow_ = -1;
}

void TaskList::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first so that the selection already reflects this click when it is read.
    QTableView::mouseReleaseEvent(event);
    const int first = firstSelectedRow();
    if (first < 0) return;
    currentTaskRow_ = first;  // any button, so a right click before the popup counts too
    if (event->button() == Qt::LeftButton) emit previewRequested(fullPathAt(first));
}

void TaskList::keyPressEvent(QKeyEvent* event) {
    // The current row before the key is handled shows whether the key moved it.
    const int before = currentIndex().row();
    // Enter with a selection opens the lowest selected row and does not reach the base view.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && firstSelectedRow() >= 0) {
        emit openRequested(fullPathAt(firstSelectedRow()));
        return;
    }
    QTableView::keyPressEvent(event);
    const int after = currentIndex().row();
    // A key that does not move the row, or that moves the current index without selecting the row
    // (as Ctrl with an arrow does in extended selection), leaves currentTaskRow_ and the preview
    // as they were.
    if (after == before || after < 0 || !selectionModel()->isRowSelected(after, QModelIndex())) return;
    currentTaskRow_ = after;
    emit previewRequested(fullPathAt(after));
}

bool TaskList::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    // Handled after the base class, so fillWidth reads the new viewport width.
    if (event->type() == QEvent::Resize) fillWidth();
    return handled;
}

void TaskList::fillWidth() {
    int others = 0;
    for (int column = 0; column < kColumnCount; ++column)
        if (column != kPath) others += columnWidth(column);
    // Example: other columns 130+100+120+70 = 420; a 900-pixel viewport gives Path 480, a
    // 500-pixel one would give 80, so Path keeps 230 and the list scrolls. The other columns'
    // current widths are used, so columns the user resized are counted as they are.
    setColumnWidth(kPath, std::max(kColumnWidths[kPath], viewport()->width() - others));
}

void TaskList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const int first = firstSelectedRow();
    if (first >= 0) emit openRequested(fullPathAt(first));
}

// A null pointer is refused; URLs cover files dragged from other applications.
bool TaskList::IsAcceptable(const QMimeData* data) {
    return data && (data->hasFormat(QLatin1String(kFileListMime)) || data->hasFormat(QLatin1String(kFolderTreeMime)) ||
                    data->hasFormat(QLatin1String(kThumbnailMime)) || data->hasUrls());
}

void TaskList::dragEnterEvent(QDragEnterEvent* event) {
    if (IsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskList::dragMoveEvent(QDragMoveEvent* event) {
    // The drag is accepted again on every move, so the drop stays allowed over rows too.
    if (IsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskList::dropEvent(QDropEvent* event) {
    if (!IsAcceptable(event->mimeData())) {
        event->ignore();
        return;
    }
    // The drop is always reported as a copy, so the drag's source keeps what it dragged.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The mime data belongs to the drag, so receivers must read it during this call.
    emit dropReceived(event->mimeData());
}

}  // namespace tolvane::gui
