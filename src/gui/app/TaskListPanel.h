#pragma once
// The main window's task list panel: the strip of buttons over the task list, the list's
// popup, and every command that fills, orders or empties the list. Adding loops keep the
// window live between files and show their progress in the status bar; adding commands that
// arrive meanwhile are ignored rather than nested.

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QMimeData;

namespace tolvane::gui {

class FileListView;
class FolderTree;
class StatusPanels;
class TaskList;
class ThumbnailView;

// The folder browser, as the task list's adding commands read it.
struct FolderBrowserView {
    FolderTree* tree = nullptr;
    FileListView* files = nullptr;
    ThumbnailView* thumbnails = nullptr;
    std::function<bool()> thumbnailsShown;  // else the detail view is
};

class TaskListPanel : public QWidget {
    Q_OBJECT

public:
    // `adding` is set while an adding loop runs; the browser's own adding commands share it.
    TaskListPanel(FolderBrowserView browser, StatusPanels& status, bool& adding, QWidget* parent = nullptr);

    TaskList* taskList() const { return taskList_; }
    QMenu* popup() const { return popup_; }
    // The window is closing: running loops stop.
    void stopLoops() { closing_ = true; }
    // The task list shows what each run of `runWindow` (a batch window over this list) does
    // to its entries: their statuses, and the new names of renamed files.
    void followRunsOf(QWidget* runWindow);

    void addFiles();
    void addFolder();
    // The chosen folder's matching files, then each subfolder's in turn (hidden ones left out).
    void addFolderTree();
    // The checked thumbnails, or the rows selected in the detail view.
    void addSelected();
    void addAll();
    void addFolderFiles(const QString& folder);
    // Files and folders from the file manager (dropped, or given to the program): folders
    // give their files that match the current filter, files are taken when we read their format.
    void addFilesAndFolders(const QStringList& localPaths);
    void moveUp();
    void moveDown();
    void removeSelected();
    void clear();
    // Checks or unchecks every thumbnail's box, from the first, keeping the window live.
    void checkAllThumbnails(bool checked);
    void showCount();
    // Enables the popup's items for the list as it is now.
    void updatePopup();

signals:
    void previewRequested(const QString& fullPath);
    void openRequested(const QString& fullPath);
    // Entries left the list (removed or cleared).
    void entriesRemoved(const QStringList& fullPaths);

private:
    void buildPopup();
    void addInOrder(const QStringList& fullPaths);
    void addCheckedThumbnails();
    void addSelectedRows();
    void handleDrop(const QMimeData* data);
    void pumpMessages();

    FolderBrowserView browser_;
    StatusPanels& status_;
    bool& adding_;
    bool closing_ = false;
    TaskList* taskList_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* moveUpAction_ = nullptr;
    QAction* moveDownAction_ = nullptr;
    QAction* removeAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QElapsedTimer sincePump_;
};

}  // namespace tolvane::gui
