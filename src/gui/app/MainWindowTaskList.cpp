// The main window's task-list commands: every way of adding files, moving, removing and
// clearing entries, the popup's enabling and the count display.

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "core/batch/FolderTree.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/imaging/FileNames.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderListing.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainWindow.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/SizeTexts.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"
#include "gui/common/BatchRunner.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

namespace {

// Marks an adding loop as running for its lifetime. Adding commands that arrive meanwhile
// (the loop lets the window handle input between files) are ignored rather than nested.
class AddingScope {
public:
    // entered_ records whether the flag was clear on entry. The flag is set in both cases, but
    // only the scope that found it clear resets it, so a nested scope never ends the outer one.
    explicit AddingScope(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~AddingScope() {
        if (entered_) flag_ = false;
    }
    // False means another adding loop is already running; callers then return at once.
    bool entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

}  // namespace

// Hooks the task list to the BatchRunner inside a run window. The property marks a runner already
// hooked, so a second call does nothing and the handlers are never doubled. Both handlers share
// one Run through the shared_ptr; runStarted replaces its sources and renames flag and clears the
// list's statuses.
void MainWindow::followRunsOf(QWidget* runWindow) {
    auto* runner = runWindow ? runWindow->findChild<BatchRunner*>() : nullptr;
    static constexpr const char* kFollowed = "tolvaneTaskListFollows";
    if (!runner || runner->property(kFollowed).toBool()) return;
    runner->setProperty(kFollowed, true);
    struct Run {
        QStringList sources;
        bool renames = false;
    };
    auto run = std::make_shared<Run>();
    connect(runner, &BatchRunner::runStarted, this, [this, run](const QStringList& sources, bool renames) {
        *run = {sources, renames};
        taskList_->resetStatuses();
    });
    connect(runner, &BatchRunner::rowReported, this,
            [this, run](int row, batch::RowStatus status, const QString& output) {
                // A row outside the sources of the run as started is ignored.
                if (row < 0 || row >= run->sources.size()) return;
                // The run's rows are the list's entries as it started; find the entry anew
                // should the list have changed since.
                const QString& source = run->sources[row];
                // The same row is used if it still holds the source; otherwise the path is
                // searched for. With entry 0 removed since the start, row 3's source is found at
                // index 2, and a path listed twice gives its first entry.
                const int index = row < taskList_->entryCount() && taskList_->fullPathAt(row) == source
                                      ? row
                                      : static_cast<int>(taskList_->fullPaths().indexOf(source));
                if (index < 0) return;
                // In a renaming run, a finished row with an output path is renamed to that output
                // before its status is set.
                if (run->renames && status == batch::RowStatus::Done && !output.isEmpty())
                    taskList_->renameEntry(index, output);
                taskList_->setStatus(index, status);
            });
}

void MainWindow::setProgress(std::int64_t index, std::int64_t count) {
    // The bar takes ProgressPosition's 0..100 value.
    statusPanels_->progressBar()->setValue(ProgressPosition(index, count));
}

void MainWindow::pumpMessages() {
    // Long loops let the window handle its input and repaint between items, as often as the
    // eye can tell (repainting after every one of a thousand quick items would cost more
    // than the items themselves).
    constexpr qint64 kPumpIntervalMs = 15;
    // sincePump_ starts invalid, so the first call always pumps.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    // Pending events are handled for at most 20 ms.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    sincePump_.start();
}

void MainWindow::checkAllThumbnails(bool checked) {
    // The thumbnails may be rebuilt by a folder click handled in between: re-read each time.
    for (int i = 0; i < thumbnails_->count() && !closing_; ++i) {
        thumbnails_->setChecked(i, checked);
        pumpMessages();
    }
}

void MainWindow::ShowTaskListCount() {
    statusPanels_->setPanelText(StatusPanels::TaskListCount,
                                QStringLiteral("Task List:%1").arg(taskList_->entryCount()));
}

void MainWindow::addFilesInOrder(const QStringList& fullPaths) {
    // With three files the bar shows 0, 50, then 100 just before the last one is added.
    const auto count = fullPaths.size();
    for (qsizetype i = 0; i < count && !closing_; ++i) {
        pumpMessages();
        setProgress(i, count);
        taskList_->AddFileToTaskList(fullPaths[i]);
    }
    // The bar is reset even when closing cut the loop short.
    statusPanels_->progressBar()->setValue(0);
}

void MainWindow::AddFolderToTaskList(const QString& folder) {
    // Only the folder's own files that match the current masks are taken; hidden files and
    // subfolders are left out.
    const QStringList names = ListMatchingFiles(folder, currentMasks(), HiddenFiles::Skip);
    QStringList paths;
    paths.reserve(names.size());
    const QString prefix = imaging::EnsureTrailingSeparator(folder);
    for (const QString& name : names) paths << prefix + name;
    addFilesInOrder(paths);
}

void MainWindow::btnAddFileClick() {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    const QStringList files =
        Dialogs().openFilesIn(this, QStringLiteral("Open"), FormatFilterDialogFilters(), folderTree_->selectedPath());
    // A cancelled dialog adds nothing, and the count is left as it was.
    if (files.isEmpty()) return;
    addFilesInOrder(files);
    ShowTaskListCount();
}

void MainWindow::btnAddDirClick() {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    const QString folder =
        Dialogs().browseFolder(this, QStringLiteral("Browse for Folder"), folderTree_->selectedPath());
    // A chosen path that is no longer a folder is ignored.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    AddFolderToTaskList(imaging::EnsureTrailingSeparator(folder));
    ShowTaskListCount();
}

// The chosen folder's matching files, then each subfolder's in turn (hidden ones left out).
void MainWindow::addFolderTreeClick() {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    const QString folder =
        Dialogs().browseFolder(this, QStringLiteral("Browse for Folder"), folderTree_->selectedPath());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    QStringList paths;
    for (const batch::TreeFile& file : batch::ListFolderTree(folder, currentMasks())) paths << file.path;
    addFilesInOrder(paths);
    ShowTaskListCount();
}

void MainWindow::addSelectedInDetailView() {
    // The rows are read before the loop: the list may be refilled while files are added.
    const QString folder = imaging::EnsureTrailingSeparator(fileList_->folder());
    QStringList chosen;
    for (int row = 0; row < fileList_->rowCountShown(); ++row)
        if (fileList_->isRowSelected(row)) chosen << folder + fileList_->rowCaption(row);
    addFilesInOrder(chosen);
}

void MainWindow::addSelectedInThumbnailView() {
    struct Chosen {
        QString path, size;
    };
    std::vector<Chosen> chosen;
    // The checked items' paths and size texts are read before the loop, since pumping may rebuild
    // the thumbnails.
    for (int i = 0; i < thumbnails_->count(); ++i)
        if (thumbnails_->isChecked(i)) chosen.push_back({thumbnails_->fullPathAt(i), thumbnails_->sizeTextAt(i)});
    // The texts are at hand, so no image is read; the list still grows row by row.
    for (size_t i = 0; i < chosen.size() && !closing_; ++i) {
        pumpMessages();
        setProgress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(chosen.size()));
        taskList_->AddThumbToTaskList(chosen[i].path, chosen[i].size);
    }
    statusPanels_->progressBar()->setValue(0);
}

void MainWindow::btnAddClick() {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    // Called from btnAddAllClick after its own scope has ended, so adding_ is clear again here.
    if (thumbnailViewActive())
        addSelectedInThumbnailView();
    else
        addSelectedInDetailView();
    ShowTaskListCount();
}

void MainWindow::btnAddAllClick() {
    // This is tested directly because the thumbnail branch needs two separate scopes in a row.
    if (adding_) return;
    if (thumbnailViewActive()) {
        {
            AddingScope scope(adding_);
            // The checking loop runs inside a scope, so other adding commands are ignored while it
            // pumps; the scope ends before btnAddClick, which would otherwise find adding_ set and
            // add nothing.
            checkAllThumbnails(true);
        }
        btnAddClick();
        return;
    }
    AddingScope scope(adding_);
    const QString folder = folderTree_->selectedPath();
    // All is added only when the list shows at least one row and the selected folder still exists.
    if (fileList_->rowCountShown() > 0 && QFileInfo(folder).isDir()) {
        AddFolderToTaskList(imaging::EnsureTrailingSeparator(folder));
        ShowTaskListCount();
    }
}

void MainWindow::handleDrop(const QMimeData* data) {
    // Read what was dropped now, and add it once the drag has finished.
    if (data->hasFormat(QLatin1String(kThumbnailMime))) {
        // The thumbnail payload is the index and the path on separate lines.
        const QStringList parts = QString::fromUtf8(data->data(QLatin1String(kThumbnailMime))).split(QLatin1Char('\n'));
        const int index = parts.value(0).toInt();
        const QString path = parts.value(1);
        // Deferred with a zero timer so that the add runs after the drag has finished.
        QTimer::singleShot(0, this, [this, index, path]() {
            // Dropped if another add is running or the thumbnail at that index no longer holds the
            // dragged path, for instance after the view was rebuilt.
            if (adding_ || thumbnails_->fullPathAt(index) != path) return;
            taskList_->AddThumbToTaskList(path, thumbnails_->sizeTextAt(index));
            ShowTaskListCount();
        });
        return;
    }
    if (data->hasFormat(QLatin1String(kFileListMime))) {
        // A drop from the file list adds its selected rows as the Add button does.
        QTimer::singleShot(0, this, [this]() { btnAddClick(); });
        return;
    }
    if (data->hasFormat(QLatin1String(kFolderTreeMime))) {
        // A drop from the folder tree adds the selected folder's matching files.
        QTimer::singleShot(0, this, [this]() {
            AddingScope scope(adding_);
            const QString folder = folderTree_->selectedPath();
            if (!scope.entered() || !QFileInfo(folder).isDir()) return;
            AddFolderToTaskList(imaging::EnsureTrailingSeparator(folder));
            ShowTaskListCount();
        });
        return;
    }
    QStringList localPaths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) localPaths << url.toLocalFile();
    if (!localPaths.isEmpty()) QTimer::singleShot(0, this, [this, localPaths]() { addFilesAndFolders(localPaths); });
}

void MainWindow::addFilesAndFolders(const QStringList& localPaths) {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    // Masks for all supported formats, used for single files whatever the current filter is.
    const QStringList supported = FormatFilterMasks(kAllSupportFilesIndex);
    QStringList files;
    for (const QString& path : localPaths) {
        const QString absolute = AbsolutePath(path);
        // Folders give their own matching files under the current masks, without subfolders; files
        // are kept only if they are regular and their name matches a supported format.
        if (IsFolder(absolute)) {
            const QString prefix = imaging::EnsureTrailingSeparator(absolute);
            for (const QString& name : ListMatchingFiles(absolute, currentMasks(), HiddenFiles::Skip))
                files << prefix + name;
        } else if (IsRegularFile(absolute) && QDir::match(supported, ShownName(imaging::FileNamePart(absolute)))) {
            files << absolute;
        }
    }
    addFilesInOrder(files);
    ShowTaskListCount();
}

void MainWindow::btnUpClick() {
    // Entries are not moved while an adding loop runs.
    if (!adding_) taskList_->moveCurrentUp();
}

void MainWindow::btnDownClick() {
    if (!adding_) taskList_->moveCurrentDown();
}

void MainWindow::btnRemoveClick() {
    if (adding_) return;
    // Whether the preview is listed is taken before the removal, so it can be compared afterwards.
    const bool previewListed = previewIsListed();
    // When nothing was removed, the count and the preview are left as they are.
    if (!taskList_->removeSelected()) return;
    ShowTaskListCount();
    clearPreviewIfUnlisted(previewListed);
}

bool MainWindow::previewIsListed() const {
    // An empty path means nothing is previewed.
    return !previewImage_->path().isEmpty() && taskList_->IsInTaskList(previewImage_->path());
}

void MainWindow::clearPreviewIfUnlisted(bool wasListed) {
    // A file taken out of the task list is no longer shown as if it were still to be worked on.
    if (wasListed && !previewIsListed()) previewImage_->blank();
}

void MainWindow::btnClearClick() {
    // Does nothing while adding or when the list is already empty.
    if (adding_ || taskList_->entryCount() == 0) return;
    if (!Dialogs().question(this, QStringLiteral("Are you sure to clear the Task List?"), QStringLiteral("Query")))
        return;
    const bool previewListed = previewIsListed();
    taskList_->clearEntries();
    // The count is written as 0 directly instead of being read back from the list.
    statusPanels_->setPanelText(StatusPanels::TaskListCount, QStringLiteral("Task List:0"));
    clearPreviewIfUnlisted(previewListed);
}

void MainWindow::ppmListPopup() {
    // A value below 0 means no row is selected.
    const int first = taskList_->firstSelectedRow();
    const bool any = first >= 0;
    removeAction_->setEnabled(any);
    moveUpAction_->setEnabled(any && first != 0);
    // With 5 entries and row 4 first selected, Move Down is disabled; row 0 disables Move Up
    // instead.
    moveDownAction_->setEnabled(any && first != taskList_->entryCount() - 1);
    clearAction_->setEnabled(taskList_->entryCount() > 0);
}

// The click only starts the load; the preview shows the file once it has been read.
void MainWindow::ltvListClick(const QString& fullPath) { previewImage_->loadFile(fullPath); }

}  // namespace tolvane::gui
