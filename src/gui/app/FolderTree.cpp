/*
 * Puts a file system model that shows only folders and drives behind a one-column tree with a
 * single selection. Each move of the current index emits selectionMoved with its path, while
 * folderPicked follows every mouse release and every key release that is not an auto-repeat, so a
 * listener can wait until the user lets go. A drag carries the model's own MIME data plus the
 * first dragged folder's path under kFolderTreeMime.
 */
#include "gui/app/FolderTree.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include "gui/app/FileIcons.h"
#include "gui/app/TaskList.h"

namespace tolvane::gui {

namespace {

// The file system model, with drags marked as coming from the folder tree.
class FolderTreeModel : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        QMimeData* data = QFileSystemModel::mimeData(indexes);
        // The base may return null, and the marker carries only the first index's path.
        if (data && !indexes.isEmpty())
            data->setData(QLatin1String(kFolderTreeMime), filePath(indexes.first()).toUtf8());
        return data;
    }
};

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), model_(new FolderTreeModel(this)) {
    setObjectName(QStringLiteral("dirlist"));
    // Only folders and drives, without "." and "..", are listed; read-only means no renaming or
    // moving through the tree.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    // One for the program's life: the model's gatherer thread may still ask it while the
    // tree is being destroyed.
    static FileIconProvider* const icons = new FileIconProvider;
    model_->setIconProvider(icons);
    model_->setRootPath(QString());
    setModel(model_);
    // Only the name column stays; size, type and date are hidden, along with the header.
    for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit selectionMoved(model_->filePath(current)); });
}

QString FolderTree::selectedPath() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

bool FolderTree::selectFolder(const QString& folder) {
    const QFileInfo info(folder);
    // Paths that do not exist, and files, are refused before the model is asked.
    if (!info.isDir()) return false;
    const QModelIndex index = model_->index(info.absoluteFilePath());
    if (!index.isValid()) return false;
    setCurrentIndex(index);
    // scrollTo expands the collapsed parents so the selected folder can be seen.
    scrollTo(index);
    return true;
}

void FolderTree::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    emit folderPicked();
}

void FolderTree::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    // A held key sends repeated releases; only the final one counts as a pick.
    if (!event->isAutoRepeat()) emit folderPicked();
}

}  // namespace tolvane::gui
