/*
 * Keeps three structures in step: entries_ for what is shown, keys_ with each entry's SameFileKey
 * at the same index, and keySet_ for quick duplicate checks. Every method that changes the list
 * updates all three together, so keySet_ always holds exactly the keys in keys_.
 */
#include "core/batch/TaskList.h"

#include <algorithm>

#include "core/batch/SameFile.h"
#include "core/common/FileSystem.h"
#include "core/imaging/FileNames.h"

namespace tolvane::batch {

QStringList TaskList::fullPaths() const {
    QStringList paths;
    paths.reserve(entries_.size());
    for (const TaskEntry& entry : entries_) paths << entry.fullPath();
    return paths;
}

bool TaskList::contains(const QString& fullPath) const { return keySet_.contains(SameFileKey(fullPath)); }

namespace {

// The folder is whatever comes before the name in the absolute path, and it is made to end in the
// separator.
void SetPath(TaskEntry& entry, const QString& fullPath) {
    const QString absolute = AbsolutePath(fullPath);
    entry.name = imaging::FileNamePart(absolute);
    entry.folder = imaging::EnsureTrailingSeparator(absolute.left(absolute.size() - entry.name.size()));
}

}  // namespace

bool TaskList::append(const QString& fullPath, const QString& sizeText, const QString& fileSizeText) {
    QString key = SameFileKey(fullPath);
    // The key is worked out once and reused for both the check and the insert.
    if (keySet_.contains(key)) return false;
    TaskEntry entry;
    SetPath(entry, fullPath);
    entry.sizeText = sizeText;
    entry.fileSizeText = fileSizeText;
    entries_.append(std::move(entry));
    keySet_.insert(key);
    keys_.append(std::move(key));
    return true;
}

bool TaskList::repoint(int index, const QString& newFullPath) {
    if (index < 0 || index >= count()) return false;
    QString key = SameFileKey(newFullPath);
    // The same key means the same file under another spelling: only the shown path changes, and
    // keys_ and keySet_ stay.
    if (key == keys_.at(index)) {
        SetPath(entries_[index], newFullPath);  // the same file under another spelling
        return true;
    }
    // Another entry already lists this file, so the call is refused before anything is changed.
    if (keySet_.contains(key)) return false;
    keySet_.remove(keys_.at(index));
    keySet_.insert(key);
    keys_[index] = std::move(key);
    SetPath(entries_[index], newFullPath);
    return true;
}

bool TaskList::swap(int first, int second) {
    if (first < 0 || second < 0 || first >= count() || second >= count()) return false;
    // keys_ is swapped too so it stays parallel to entries_; keySet_ needs no change because it
    // has no order.
    entries_.swapItemsAt(first, second);
    keys_.swapItemsAt(first, second);
    return true;
}

void TaskList::remove(QList<int> indexes) {
    // Sorting and dropping repeats removes each index once. Removing from the highest index down
    // keeps the lower ones pointing at the same entries: for {1, 3}, entry 3 goes first, so 1 is
    // still right.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
        // Indexes outside the list are skipped without error.
        if (*it < 0 || *it >= count()) continue;
        keySet_.remove(keys_.at(*it));
        keys_.removeAt(*it);
        entries_.removeAt(*it);
    }
}

void TaskList::clear() {
    entries_.clear();
    keys_.clear();
    keySet_.clear();
}

// Only the statuses are reset; the paths and Size texts stay.
void TaskList::resetStatuses() {
    for (TaskEntry& entry : entries_) entry.status = RowStatus::Ready;
}

}  // namespace tolvane::batch
