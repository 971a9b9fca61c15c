#pragma once
// The task list (core/batch/TaskList.h) as a table model: one row per entry with the columns
// File Name, Path (ending in the separator), Size, File Size and Status. Every change goes
// through here, so the value and what the views show cannot part; a list of thousands of
// files costs one entry each, not one item per cell.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "core/batch/TaskList.h"

namespace tolvane::gui {

class TaskListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kFileName, kPath, kSize, kFileSize, kStatus, kColumnCount };

    explicit TaskListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    const batch::TaskList& tasks() const { return tasks_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // As batch::TaskList's members of the same names, each followed by the views.
    bool append(const QString& fullPath, const QString& sizeText, const QString& fileSizeText);
    bool repoint(int index, const QString& newFullPath);
    bool swap(int first, int second);
    void remove(const QList<int>& indexes);
    void clear();
    void setStatus(int index, batch::RowStatus status);
    void resetStatuses();

    QString text(int row, Column column) const;

private:
    void rowChanged(int row);

    batch::TaskList tasks_;
};

}  // namespace tolvane::gui
