#pragma once
// The main window's view of the task list (core/batch/TaskList.h) through its model
// (TaskListModel.h): one row per entry with the cells File Name, Path (ending in the
// separator), Size, File Size and Status. Other windows read the value.

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QTableView>

#include "core/batch/RunJournal.h"
#include "core/batch/TaskList.h"
#include "gui/app/TaskListModel.h"

namespace tolvane::gui {

class TaskList : public QTableView {
    Q_OBJECT

public:
    using Column = TaskListModel::Column;
    static constexpr Column kFileName = TaskListModel::kFileName;
    static constexpr Column kPath = TaskListModel::kPath;
    static constexpr Column kSize = TaskListModel::kSize;
    static constexpr Column kFileSize = TaskListModel::kFileSize;
    static constexpr Column kStatus = TaskListModel::kStatus;
    static constexpr int kColumnCount = TaskListModel::kColumnCount;

    explicit TaskList(QWidget* parent = nullptr);

    const batch::TaskList& tasks() const { return model_->tasks(); }
    TaskListModel* taskModel() const { return model_; }
    // A run reports each row's fate here; the Status cell follows.
    void setStatus(int index, batch::RowStatus status);
    // A new run: every Status cell back to "Ready".
    void resetStatuses();
    // The entry's file was renamed to `newFullPath`: the entry lists it there from now on.
    void renameEntry(int index, const QString& newFullPath);
    // A run taken back gave files their old names: the entries listing them follow.
    void followUndoneRenames(const batch::UndoReport& report);

    int entryCount() const { return tasks().count(); }
    QString fullPathAt(int index) const;
    QStringList fullPaths() const;
    QString cellText(int row, Column column) const;

    bool IsInTaskList(const QString& fullPath) const;
    // Appends an entry measuring its Size and File Size; false when it was already listed.
    bool AddFileToTaskList(const QString& fullPath);
    // Appends an entry with the Size text the thumbnail holds (no image is read again); its
    // File Size is measured as on every other path, so that the column reads alike.
    bool AddThumbToTaskList(const QString& fullPath, const QString& sizeText);

    // The row that Up and Down move; -1 for none.
    int currentTaskRow() const { return currentTaskRow_; }
    void setCurrentTaskRow(int row) { currentTaskRow_ = row; }
    // The lowest selected row index, or -1 when nothing is selected.
    int firstSelectedRow() const;
    QList<int> selectedRowIndexes() const;

    void moveCurrentUp();
    void moveCurrentDown();
    // Deletes every selected row; the current row becomes -1. False when nothing was selected.
    bool removeSelected();
    void clearEntries();

signals:
    // Mouse release and click: the first selected entry should be shown in the preview.
    void previewRequested(const QString& fullPath);
    void openRequested(const QString& fullPath);
    // Something acceptable was dropped; the main window decides what it adds.
    void dropReceived(const QMimeData* data);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Moving the current row by keyboard works as a click on it: it becomes the row Up and
    // Down move and is previewed. Enter opens it.
    void keyPressEvent(QKeyEvent* event) override;
    // The Path column takes the width the other columns leave.
    bool viewportEvent(QEvent* event) override;

private:
    bool appendEntry(const QString& fullPath, const QString& sizeText, const QString& fileSizeText);
    void fillWidth();
    static bool IsAcceptable(const QMimeData* data);

    TaskListModel* model_;
    int currentTaskRow_ = -1;
};

// Drag formats the main window's own controls produce.
inline constexpr const char* kFileListMime = "application/x-tolvane-file-list";
inline constexpr const char* kFolderTreeMime = "application/x-tolvane-folder-tree";
inline constexpr const char* kThumbnailMime = "application/x-tolvane-thumbnail";

}  // namespace tolvane::gui
