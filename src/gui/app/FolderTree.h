#pragma once
// The folder tree of the folder browser: the file system's folders, one selected. Dragging
// a folder onto the task list adds the folder's matching files.

#include <QFileSystemModel>
#include <QTreeView>

namespace tolvane::gui {

class FolderTree : public QTreeView {
    Q_OBJECT

public:
    explicit FolderTree(QWidget* parent = nullptr);

    // The selected folder's path, or empty when nothing is selected.
    QString selectedPath() const;
    // Selects `folder` (expanding the tree to it). False when it is not an existing folder.
    bool selectFolder(const QString& folder);

signals:
    // The selection moved to another folder (by mouse or keyboard).
    void selectionMoved(const QString& path);
    // The user picked a folder: a mouse button was released over the tree, or a key that
    // moves the selection was let go.
    void folderPicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QFileSystemModel* model_;
};

}  // namespace tolvane::gui
