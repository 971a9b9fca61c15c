/*
 * Presents a batch::TaskList that it holds by value as a flat table whose rows are the entries and
 * whose cells are derived from each entry's texts and status. Every mutator changes the list and
 * then announces the change to the attached views: insertions and removals with begin/end calls,
 * edits with dataChanged over the cells they touch, and clearing with a model reset.
 */
#include "gui/app/TaskListModel.h"

#include <algorithm>
#include <functional>

namespace tolvane::gui {

// A flat table: a valid parent has no children.
int TaskListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : tasks_.count(); }

int TaskListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QString TaskListModel::text(int row, Column column) const {
    // Rows out of range give an empty string.
    if (row < 0 || row >= tasks_.count()) return {};
    const batch::TaskEntry& entry = tasks_.at(row);
    switch (column) {
        case kFileName:
            return entry.name;
        case kPath:
            return entry.folder;
        case kSize:
            return entry.sizeText;
        case kFileSize:
            return entry.fileSizeText;
        case kStatus:
            return batch::RowStatusText(entry.status);
        // kColumnCount is not a column; it is listed so that the switch names every enumerator,
        // and it falls through to the empty result.
        case kColumnCount:
            break;
    }
    return {};
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= kColumnCount) return {};
    const auto column = static_cast<Column>(index.column());
    // The tooltip shows the Path text without the isolate marks the display text gets.
    if (role == Qt::ToolTipRole && column == kPath) return text(index.row(), column);
    if (role != Qt::DisplayRole) return {};
    // Sizes and folders read left to right in every language: isolated as such, "400 * 300"
    // is not shown as "300 * 400" in a right-to-left layout.
    if (column == kPath || column == kSize || column == kFileSize)
        return QChar(0x2066) + text(index.row(), column) + QChar(0x2069);  // LEFT-TO-RIGHT ISOLATE .. POP
    return text(index.row(), column);
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    // Vertical headers, roles other than the two text roles and sections out of range are left to
    // the base class.
    if (orientation != Qt::Horizontal || !text || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // "File Size " keeps the trailing space the list has always shown; a screen reader reads
    // the caption without it.
    static const char* const kCaptions[kColumnCount] = {"File Name", "Path", "Size", "File Size ", "Status"};
    const QString caption = QString::fromLatin1(kCaptions[section]);
    return role == Qt::AccessibleTextRole ? caption.trimmed() : caption;
}

bool TaskListModel::append(const QString& fullPath, const QString& sizeText, const QString& fileSizeText) {
    // A duplicate is refused before beginInsertRows, so the views hear nothing of it. New entries
    // always go at the end.
    if (tasks_.contains(fullPath)) return false;
    const int row = tasks_.count();
    beginInsertRows({}, row, row);
    const bool added = tasks_.append(fullPath, sizeText, fileSizeText);
    endInsertRows();
    return added;
}

bool TaskListModel::repoint(int index, const QString& newFullPath) {
    // The views are told only when the list accepted the change.
    if (!tasks_.repoint(index, newFullPath)) return false;
    rowChanged(index);
    return true;
}

bool TaskListModel::swap(int first, int second) {
    if (!tasks_.swap(first, second)) return false;
    rowChanged(first);
    rowChanged(second);
    return true;
}

void TaskListModel::remove(const QList<int>& indexes) {
    // Last rows first, a run of neighbours at a time, so that the views keep their place.
    QList<int> rows = indexes;
    // Example: indexes {2, 5, 3, 4, 9, 5} sort to 9, 5, 5, 4, 3, 2 and lose the repeated 5; 9 is
    // removed alone, then 5..2 as one run. Indexes out of range are stepped over one at a time.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype i = 0; i < rows.size();) {
        const int last = rows[i];
        if (last < 0 || last >= tasks_.count()) {
            ++i;
            continue;
        }
        QList<int> run{last};
        // A run grows while the next index is exactly one lower; the run.last() > 0 test stops it
        // at row 0.
        while (i + run.size() < rows.size() && rows[i + run.size()] == run.last() - 1 && run.last() > 0)
            run << run.last() - 1;
        // The run is held highest first, so run.last() is its lowest row.
        beginRemoveRows({}, run.last(), last);
        tasks_.remove(run);
        endRemoveRows();
        i += run.size();
    }
}

void TaskListModel::clear() {
    // The whole list goes at once, so one reset replaces per-row removals.
    beginResetModel();
    tasks_.clear();
    endResetModel();
}

void TaskListModel::setStatus(int index, batch::RowStatus status) {
    if (index < 0 || index >= tasks_.count()) return;
    tasks_.setStatus(index, status);
    const QModelIndex cell = this->index(index, kStatus);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void TaskListModel::resetStatuses() {
    tasks_.resetStatuses();
    // One signal spans the Status cells of every row; an empty list emits none, because index(-1,
    // kStatus) would be invalid.
    if (tasks_.count() > 0) emit dataChanged(index(0, kStatus), index(tasks_.count() - 1, kStatus), {Qt::DisplayRole});
}

void TaskListModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1), {Qt::DisplayRole});
}

}  // namespace tolvane::gui
