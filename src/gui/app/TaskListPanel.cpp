// The task list panel: its controls, and the commands that fill, order and empty the list.

#include "gui/app/TaskListPanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "core/batch/FolderTree.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/imaging/FileNames.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderListing.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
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
    // entered_ is true only when no adding loop was running. The flag is set either way, and the
    // destructor clears it only for the scope that entered, so an inner scope leaves an outer loop
    // marked as running.
    explicit AddingScope(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~AddingScope() {
        if (entered_) flag_ = false;
    }
    bool entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

QPushButton* StripButton(QWidget* strip, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, strip);
    button->setObjectName(QLatin1String(name));
    // Fixed geometry inside the 37-pixel strip: 90 by 25 pixels, 6 pixels from its top, at the
    // given left edge.
    button->setGeometry(left, 6, 90, 25);
    return button;
}

}  // namespace

// adding_ refers to a flag the caller owns; it must outlive the panel, and every adding command
// checks it.
TaskListPanel::TaskListPanel(FolderBrowserView browser, StatusPanels& status, bool& adding, QWidget* parent)
    : QWidget(parent), browser_(std::move(browser)), status_(status), adding_(adding) {
    setObjectName(QStringLiteral("panList"));
    setMinimumHeight(90);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("panExplorerClient"));
    strip->setFixedHeight(37);
    // "Add &Selected": Alt+A belongs to the Action menu.
    const auto place = [&](const char* name, const QString& caption, int left, void (TaskListPanel::*command)()) {
        // Each button's click runs the given member command.
        connect(StripButton(strip, name, caption, left), &QPushButton::clicked, this, command);
    };
    place("btnAdd", QStringLiteral("Add &Selected"), 9, &TaskListPanel::addSelected);
    place("btnAddAll", QStringLiteral("Add A&ll"), 114, &TaskListPanel::addAll);
    place("btnUp", QStringLiteral("&Up"), 259, &TaskListPanel::moveUp);
    place("btnDown", QStringLiteral("&Down"), 358, &TaskListPanel::moveDown);
    place("btnRemove", QStringLiteral("&Remove"), 492, &TaskListPanel::removeSelected);
    place("btnClear", QStringLiteral("&Clear"), 590, &TaskListPanel::clear);
    layout->addWidget(strip);
    taskList_ = new TaskList;
    taskList_->setAccessibleName(QStringLiteral("Task List"));
    layout->addWidget(taskList_, 1);
    // buildPopup comes after taskList_ exists, because it installs the Delete shortcut on the
    // list.
    buildPopup();

    connect(taskList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(taskList_->viewport()->mapToGlobal(at)); });
    connect(taskList_, &TaskList::previewRequested, this, &TaskListPanel::previewRequested);
    connect(taskList_, &TaskList::openRequested, this, &TaskListPanel::openRequested);
    connect(taskList_, &TaskList::dropReceived, this, &TaskListPanel::handleDrop);
}

void TaskListPanel::buildPopup() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ppmList"));
    const auto item = [this](const QString& caption, const char* name, void (TaskListPanel::*command)()) {
        QAction* action = popup_->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    item(QStringLiteral("&Add File"), "cmiAddFile", &TaskListPanel::addFiles);
    item(QStringLiteral("Add &Folder"), "cmiAddFolder", &TaskListPanel::addFolder);
    popup_->addSeparator();
    moveUpAction_ = item(QStringLiteral("&Up"), "cmiUp", &TaskListPanel::moveUp);
    moveDownAction_ = item(QStringLiteral("&Down"), "cmiDown", &TaskListPanel::moveDown);
    popup_->addSeparator();
    removeAction_ = item(QStringLiteral("&Remove"), "cmiRemove", &TaskListPanel::removeSelected);
    clearAction_ = item(QStringLiteral("&Clear"), "cmiClear", &TaskListPanel::clear);
    // The items' enabled states are recomputed each time before the popup opens.
    connect(popup_, &QMenu::aboutToShow, this, &TaskListPanel::updatePopup);
    // Delete removes the selected rows while the task list has the focus; the popup's item
    // shows the key (and answers it while the popup is open).
    removeAction_->setShortcut(QKeySequence::Delete);
    removeAction_->setShortcutContext(Qt::WidgetShortcut);
    // The shortcut is a child of the list, so it lives as long as the list does.
    auto* removeKey = new QShortcut(QKeySequence::Delete, taskList_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(removeKey, &QShortcut::activated, this, &TaskListPanel::removeSelected);
}

void TaskListPanel::followRunsOf(QWidget* runWindow) {
    auto* runner = runWindow ? runWindow->findChild<BatchRunner*>() : nullptr;
    static constexpr const char* kFollowed = "tolvaneTaskListFollows";
    // The property marks a runner that is already followed, so a second call cannot connect again
    // and report every row twice. No window or no runner does nothing.
    if (!runner || runner->property(kFollowed).toBool()) return;
    runner->setProperty(kFollowed, true);
    struct Run {
        QStringList sources;
        bool renames = false;
    };
    // Both handlers share this one record through the shared pointer; each run's start overwrites
    // it.
    auto run = std::make_shared<Run>();
    connect(runner, &BatchRunner::runStarted, this, [this, run](const QStringList& sources, bool renames) {
        *run = {sources, renames};
        taskList_->resetStatuses();
    });
    connect(runner, &BatchRunner::rowReported, this,
            [this, run](int row, batch::RowStatus status, const QString& output) {
                // Row numbers outside the sources recorded at the run's start are ignored.
                if (row < 0 || row >= run->sources.size()) return;
                // The run's rows are the list's entries as it started; find the entry anew
                // should the list have changed since.
                const QString& source = run->sources[row];
                // Usually the entry is still at the row's position; otherwise the first entry with
                // the same path is used. Example: after the entry above row 4 was removed, the
                // source now sits at 3 and is found there; a removed source gives -1 and is
                // ignored.
                const int index = row < taskList_->entryCount() && taskList_->fullPathAt(row) == source
                                      ? row
                                      : static_cast<int>(taskList_->fullPaths().indexOf(source));
                if (index < 0) return;
                // Only a rename run's finished row with an output path moves its entry, and it
                // moves before the status is set on it.
                if (run->renames && status == batch::RowStatus::Done && !output.isEmpty())
                    taskList_->renameEntry(index, output);
                taskList_->setStatus(index, status);
            });
}

void TaskListPanel::pumpMessages() {
    // Long loops let the window handle its input and repaint between items, as often as the
    // eye can tell (repainting after every one of a thousand quick items would cost more
    // than the items themselves).
    constexpr qint64 kPumpIntervalMs = 15;
    // The first call, with the timer not yet started, always pumps. Example: 1000 items of 1 ms
    // each pump about 66 times rather than 1000.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    // Pending events are handled for at most 20 ms per pump.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    sincePump_.start();
}

void TaskListPanel::checkAllThumbnails(bool checked) {
    // The thumbnails may be rebuilt by a folder click handled in between: re-read each time.
    for (int i = 0; i < browser_.thumbnails->count() && !closing_; ++i) {
        browser_.thumbnails->setChecked(i, checked);
        pumpMessages();
    }
}

void TaskListPanel::showCount() { status_.showTaskListCount(taskList_->entryCount()); }

void TaskListPanel::addInOrder(const QStringList& fullPaths) {
    // The count is fixed at the start; each item shows progress before it is added, and already
    // listed files are skipped by AddFileToTaskList.
    const auto count = fullPaths.size();
    for (qsizetype i = 0; i < count && !closing_; ++i) {
        pumpMessages();
        status_.showProgress(i, count);
        taskList_->AddFileToTaskList(fullPaths[i]);
    }
    // The bar is emptied also when closing_ stopped the loop early.
    status_.clearProgress();
}

void TaskListPanel::addFolderFiles(const QString& folder) {
    // Hidden files are left out and names are relative to the folder, so each is prefixed with the
    // folder and its separator.
    const QStringList names = ListMatchingFiles(folder, browser_.files->masks(), HiddenFiles::Skip);
    QStringList paths;
    paths.reserve(names.size());
    const QString prefix = imaging::EnsureTrailingSeparator(folder);
    for (const QString& name : names) paths << prefix + name;
    addInOrder(paths);
}

void TaskListPanel::addFiles() {
    AddingScope scope(adding_);
    // Another adding loop is running: this command is dropped.
    if (!scope.entered()) return;
    const QStringList files =
        Dialogs().openFilesIn(this, QStringLiteral("Open"), FormatFilterDialogFilters(), browser_.tree->selectedPath());
    // An empty list, as when the dialog is cancelled, adds nothing and leaves the count panel as
    // it is.
    if (files.isEmpty()) return;
    addInOrder(files);
    showCount();
}

void TaskListPanel::addFolder() {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    const QString folder =
        Dialogs().browseFolder(this, QStringLiteral("Browse for Folder"), browser_.tree->selectedPath());
    // A cancelled dialog or a path that is not a folder adds nothing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    addFolderFiles(imaging::EnsureTrailingSeparator(folder));
    showCount();
}

// The chosen folder's matching files, then each subfolder's in turn (hidden ones left out).
void TaskListPanel::addFolderTree() {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    const QString folder =
        Dialogs().browseFolder(this, QStringLiteral("Browse for Folder"), browser_.tree->selectedPath());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    QStringList paths;
    // Files are kept in the order ListFolderTree gives them and filtered by the file list's
    // current masks.
    for (const batch::TreeFile& file : batch::ListFolderTree(folder, browser_.files->masks())) paths << file.path;
    addInOrder(paths);
    showCount();
}

void TaskListPanel::addSelectedRows() {
    // The rows are read before the loop: the list may be refilled while files are added.
    const QString folder = imaging::EnsureTrailingSeparator(browser_.files->folder());
    QStringList chosen;
    for (int row = 0; row < browser_.files->rowCountShown(); ++row)
        if (browser_.files->isRowSelected(row)) chosen << folder + browser_.files->rowCaption(row);
    addInOrder(chosen);
}

void TaskListPanel::addCheckedThumbnails() {
    struct Chosen {
        QString path, size;
    };
    // The checked thumbnails' paths and Size texts are copied first, because pumpMessages can let
    // a folder click rebuild the thumbnails mid-loop.
    std::vector<Chosen> chosen;
    for (int i = 0; i < browser_.thumbnails->count(); ++i)
        if (browser_.thumbnails->isChecked(i))
            chosen.push_back({browser_.thumbnails->fullPathAt(i), browser_.thumbnails->sizeTextAt(i)});
    // The texts are at hand, so no image is read; the list still grows row by row.
    for (size_t i = 0; i < chosen.size() && !closing_; ++i) {
        pumpMessages();
        status_.showProgress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(chosen.size()));
        taskList_->AddThumbToTaskList(chosen[i].path, chosen[i].size);
    }
    status_.clearProgress();
}

void TaskListPanel::addSelected() {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    // With thumbnails shown, the checked thumbnails are added; otherwise the selected rows of the
    // file list.
    if (browser_.thumbnailsShown())
        addCheckedThumbnails();
    else
        addSelectedRows();
    showCount();
}

void TaskListPanel::addAll() {
    // Tested here because the non-thumbnail branch below does not check whether its scope entered.
    if (adding_) return;
    if (browser_.thumbnailsShown()) {
        {
            AddingScope scope(adding_);
            checkAllThumbnails(true);
        }
        addSelected();
        return;
    }
    AddingScope scope(adding_);
    const QString folder = browser_.tree->selectedPath();
    // Nothing is added when the file list shows no rows or the tree's selection is not a folder.
    if (browser_.files->rowCountShown() > 0 && QFileInfo(folder).isDir()) {
        addFolderFiles(imaging::EnsureTrailingSeparator(folder));
        showCount();
    }
}

void TaskListPanel::handleDrop(const QMimeData* data) {
    // Read what was dropped now, and add it once the drag has finished.
    if (data->hasFormat(QLatin1String(kThumbnailMime))) {
        // The thumbnail payload is read as an index and a full path on separate lines; missing
        // parts give index 0 and an empty path.
        const QStringList parts = QString::fromUtf8(data->data(QLatin1String(kThumbnailMime))).split(QLatin1Char('\n'));
        const int index = parts.value(0).toInt();
        const QString path = parts.value(1);
        QTimer::singleShot(0, this, [this, index, path]() {
            // The thumbnail at that index must still be the dragged one, since the view may have
            // been rebuilt; a running adding loop drops the drop.
            if (adding_ || browser_.thumbnails->fullPathAt(index) != path) return;
            taskList_->AddThumbToTaskList(path, browser_.thumbnails->sizeTextAt(index));
            showCount();
        });
        return;
    }
    if (data->hasFormat(QLatin1String(kFileListMime))) {
        // A drag from the file list runs the same command as Add Selected.
        QTimer::singleShot(0, this, [this]() { addSelected(); });
        return;
    }
    if (data->hasFormat(QLatin1String(kFolderTreeMime))) {
        // A drag from the folder tree adds the matching files of the tree's selected folder,
        // without its subfolders.
        QTimer::singleShot(0, this, [this]() {
            AddingScope scope(adding_);
            const QString folder = browser_.tree->selectedPath();
            if (!scope.entered() || !QFileInfo(folder).isDir()) return;
            addFolderFiles(imaging::EnsureTrailingSeparator(folder));
            showCount();
        });
        return;
    }
    QStringList localPaths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) localPaths << url.toLocalFile();
    if (!localPaths.isEmpty()) QTimer::singleShot(0, this, [this, localPaths]() { addFilesAndFolders(localPaths); });
}

void TaskListPanel::addFilesAndFolders(const QStringList& localPaths) {
    AddingScope scope(adding_);
    if (!scope.entered()) return;
    // A dropped file is added only when its shown name matches the masks of all supported files; a
    // dropped folder's files are filtered by the file list's current masks instead, hidden ones
    // skipped and subfolders not entered.
    const QStringList supported = FormatFilterMasks(kAllSupportFilesIndex);
    QStringList files;
    for (const QString& path : localPaths) {
        const QString absolute = AbsolutePath(path);
        if (IsFolder(absolute)) {
            const QString prefix = imaging::EnsureTrailingSeparator(absolute);
            for (const QString& name : ListMatchingFiles(absolute, browser_.files->masks(), HiddenFiles::Skip))
                files << prefix + name;
        } else if (IsRegularFile(absolute) && QDir::match(supported, ShownName(imaging::FileNamePart(absolute)))) {
            files << absolute;
        }
    }
    addInOrder(files);
    showCount();
}

void TaskListPanel::moveUp() {
    if (!adding_) taskList_->moveCurrentUp();
}

void TaskListPanel::moveDown() {
    if (!adding_) taskList_->moveCurrentDown();
}

void TaskListPanel::removeSelected() {
    if (adding_) return;
    QStringList removed;
    // The paths are read before removal, while the row indexes still point at them.
    for (const int row : taskList_->selectedRowIndexes()) removed << taskList_->fullPathAt(row);
    if (!taskList_->removeSelected()) return;
    showCount();
    // Receivers get the removed paths only when something was removed.
    emit entriesRemoved(removed);
}

void TaskListPanel::clear() {
    // Clearing is refused while adding and, on an empty list, asks nothing.
    if (adding_ || taskList_->entryCount() == 0) return;
    if (!Dialogs().question(this, QStringLiteral("Are you sure to clear the Task List?"), QStringLiteral("Query")))
        return;
    // Copied before clearing, since the list is empty afterwards.
    const QStringList removed = taskList_->fullPaths();
    taskList_->clearEntries();
    showCount();
    emit entriesRemoved(removed);
}

void TaskListPanel::updatePopup() {
    const int first = taskList_->firstSelectedRow();
    const bool any = first >= 0;
    removeAction_->setEnabled(any);
    // Up is disabled at the first row and Down at the last, judged by the lowest selected row.
    moveUpAction_->setEnabled(any && first != 0);
    moveDownAction_->setEnabled(any && first != taskList_->entryCount() - 1);
    clearAction_->setEnabled(taskList_->entryCount() > 0);
}

}  // namespace tolvane::gui
