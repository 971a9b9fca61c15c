#pragma once
// The task list: the files a batch run works on, in order, each with its folder, name, the
// Size and File Size texts shown beside it and its status. A file is listed once (see
// SameFile.h). Windows show this value; runs read their sources from it.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/batch/RunProgress.h"

namespace tolvane::batch {

struct TaskEntry {
    QString folder;  // ends in the separator
    QString name;
    QString sizeText;      // e.g. "40 * 30"; empty when unknown
    QString fileSizeText;  // e.g. "1.5 KB"; empty when unknown
    RowStatus status = RowStatus::Ready;

    QString fullPath() const { return folder + name; }
};

class TaskList {
public:
    int count() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const TaskEntry& at(int index) const { return entries_.at(index); }
    QStringList fullPaths() const;

    bool contains(const QString& fullPath) const;
    // Appends `fullPath` (made absolute) with the texts handed in; false, and nothing added,
    // when the file is listed already.
    bool append(const QString& fullPath, const QString& sizeText = {}, const QString& fileSizeText = {});

    // The entry at `index` now lists `newFullPath` (its file was renamed there); its Size texts
    // and status stay. False, and nothing changed, when the index is outside the list or
    // another entry lists that file already.
    bool repoint(int index, const QString& newFullPath);

    // Exchanges two entries; false when either index is outside the list.
    bool swap(int first, int second);
    // Removes the entries at `indexes` (any order, repeats ignored).
    void remove(QList<int> indexes);
    void clear();
    void setStatus(int index, RowStatus status) { entries_[index].status = status; }
    // Every entry back to "Ready" (a new run starts).
    void resetStatuses();

private:
    QList<TaskEntry> entries_;
    QList<QString> keys_;  // SameFileKey of each entry, same order
    QSet<QString> keySet_;
};

}  // namespace tolvane::batch
