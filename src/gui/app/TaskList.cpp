#include "gui/app/TaskList.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include "gui/app/SizeTexts.h"

namespace tolvane::gui {

namespace {

// The columns' widths in a list no wider than their sum; a wider list gives Path the rest.
constexpr int kColumnWidths[TaskList::kColumnCount] = {130, 230, 100, 120, 70};

}  // namespace

TaskList::TaskList(QWidget* parent) : QTableWidget(0, kColumnCount, parent) {
    setObjectName(QStringLiteral("ltvList"));
    setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Path"), QStringLiteral("Size"),
                               QStringLiteral("File Size "), QStringLiteral("Status")});
    for (int column = 0; column < kColumnCount; ++column) setColumnWidth(column, kColumnWidths[column]);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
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

QString TaskList::cellText(int row, Column column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

QString TaskList::fullPathAt(int index) const {
    return index >= 0 && index < tasks_.count() ? tasks_.at(index).fullPath() : QString();
}

QStringList TaskList::fullPaths() const { return tasks_.fullPaths(); }

bool TaskList::IsInTaskList(const QString& fullPath) const { return tasks_.contains(fullPath); }

bool TaskList::AddFileToTaskList(const QString& fullPath) {
    if (tasks_.contains(fullPath)) return false;
    return appendEntry(fullPath, ImageSizeText(fullPath), FileSizeText(fullPath));
}

bool TaskList::AddThumbToTaskList(const QString& fullPath, const QString& sizeText) {
    if (tasks_.contains(fullPath)) return false;
    return appendEntry(fullPath, sizeText, FileSizeText(fullPath));
}

bool TaskList::appendEntry(const QString& fullPath, const QString& sizeText, const QString& fileSizeText) {
    if (!tasks_.append(fullPath, sizeText, fileSizeText)) return false;
    const int row = rowCount();
    insertRow(row);
    showRow(row);
    return true;
}

void TaskList::showRow(int row) {
    const batch::TaskEntry& entry = tasks_.at(row);
    const QString texts[kColumnCount] = {entry.name, entry.folder, entry.sizeText, entry.fileSizeText,
                                         batch::RowStatusText(entry.status)};
    for (int column = 0; column < kColumnCount; ++column) {
        if (QTableWidgetItem* cell = item(row, column))
            cell->setText(texts[column]);
        else
            setItem(row, column, new QTableWidgetItem(texts[column]));
    }
}

void TaskList::setStatus(int index, batch::RowStatus status) {
    if (index < 0 || index >= tasks_.count()) return;
    tasks_.setStatus(index, status);
    showRow(index);
}

void TaskList::resetStatuses() {
    tasks_.resetStatuses();
    for (int row = 0; row < tasks_.count(); ++row) showRow(row);
}

void TaskList::renameEntry(int index, const QString& newFullPath) {
    if (tasks_.repoint(index, newFullPath)) showRow(index);
}

int TaskList::firstSelectedRow() const {
    const QList<int> rows = selectedRowIndexes();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> TaskList::selectedRowIndexes() const {
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex& index : selected) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TaskList::exchangeRows(int first, int second) {
    // Only the contents move: the selection stays on the same row positions.
    if (!tasks_.swap(first, second)) return;
    showRow(first);
    showRow(second);
}

void TaskList::moveCurrentUp() {
    if (currentTaskRow_ <= 0 || currentTaskRow_ >= rowCount()) return;
    exchangeRows(currentTaskRow_, currentTaskRow_ - 1);
    --currentTaskRow_;
}

void TaskList::moveCurrentDown() {
    if (currentTaskRow_ < 0 || currentTaskRow_ >= rowCount() - 1) return;
    exchangeRows(currentTaskRow_, currentTaskRow_ + 1);
    ++currentTaskRow_;
}

bool TaskList::removeSelected() {
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty()) return false;
    tasks_.remove(rows);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) removeRow(*it);
    currentTaskRow_ = -1;
    return true;
}

void TaskList::clearEntries() {
    setRowCount(0);
    tasks_.clear();
    currentTaskRow_ = -1;
}

void TaskList::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    const int first = firstSelectedRow();
    if (first < 0) return;
    currentTaskRow_ = first;  // any button, so a right click before the popup counts too
    if (event->button() == Qt::LeftButton) emit previewRequested(fullPathAt(first));
}

void TaskList::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && firstSelectedRow() >= 0) {
        emit openRequested(fullPathAt(firstSelectedRow()));
        return;
    }
    QTableWidget::keyPressEvent(event);
    const int after = currentRow();
    if (after == before || after < 0 || !selectionModel()->isRowSelected(after, QModelIndex())) return;
    currentTaskRow_ = after;
    emit previewRequested(fullPathAt(after));
}

bool TaskList::viewportEvent(QEvent* event) {
    const bool handled = QTableWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize) fillWidth();
    return handled;
}

void TaskList::fillWidth() {
    int others = 0;
    for (int column = 0; column < kColumnCount; ++column)
        if (column != kPath) others += columnWidth(column);
    setColumnWidth(kPath, std::max(kColumnWidths[kPath], viewport()->width() - others));
}

void TaskList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    const int first = firstSelectedRow();
    if (first >= 0) emit openRequested(fullPathAt(first));
}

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
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dropReceived(event->mimeData());
}

}  // namespace tolvane::gui
