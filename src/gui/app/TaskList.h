#pragma once
// The task list: the files a batch run will work on, one row per file with the cells
// File Name, Path (ending in the separator), Size, File Size and Status. Other windows read
// the entries by index, 0 first. No file is listed twice: two paths naming the same file
// (the same text, or the same file once links and "." / ".." are resolved) count as one.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QMimeData>
#include <QTableWidget>

namespace tolvane::gui {

class TaskList : public QTableWidget {
    Q_OBJECT

public:
    enum Column { kFileName, kPath, kSize, kFileSize, kStatus, kColumnCount };

    explicit TaskList(QWidget* parent = nullptr);

    int entryCount() const { return rowCount(); }
    QString fullPathAt(int index) const;
    QStringList fullPaths() const;
    QString cellText(int row, Column column) const;

    bool IsInTaskList(const QString& fullPath) const;
    // Appends an entry measuring its Size and File Size; false when it was already listed.
    bool AddFileToTaskList(const QString& fullPath);
    // Appends an entry with the Size and File Size texts handed in.
    bool AddThumbToTaskList(const QString& fullPath, const QString& sizeText, const QString& fileSizeText);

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

private:
    static QString IdentityOf(const QString& fullPath);
    void appendRow(const QString& fullPath, const QString& sizeText, const QString& fileSizeText);
    void exchangeRows(int first, int second);
    static bool IsAcceptable(const QMimeData* data);

    int currentTaskRow_ = -1;
    QSet<QString> identities_;
};

// Drag formats the main window's own controls produce.
inline constexpr const char* kFileListMime = "application/x-tolvane-file-list";
inline constexpr const char* kFolderTreeMime = "application/x-tolvane-folder-tree";
inline constexpr const char* kThumbnailMime = "application/x-tolvane-thumbnail";

}  // namespace tolvane::gui
