// The main window's task-list commands: every way of adding files, moving, removing and
// clearing entries, the popup's enabling and the count display.

#include "core/imaging/FileNames.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderListing.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainForm.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/SizeTexts.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"
#include "gui/common/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

namespace tolvane::gui {

namespace {

// Marks an adding loop as running for its lifetime. Adding commands that arrive meanwhile
// (the loop lets the window handle input between files) are ignored rather than nested.
class AddingScope {
public:
    explicit AddingScope(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~AddingScope() {
        if (entered_)
            flag_ = false;
    }
    bool entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

}  // namespace

void TMainForm::setProgress(std::int64_t index, std::int64_t count) {
    stbInfo_->progressBar()->setValue(ProgressPosition(index, count));
}

void TMainForm::pumpMessages() {
    // Long loops let the window handle its input and repaint between items, as often as the
    // eye can tell (repainting after every one of a thousand quick items would cost more
    // than the items themselves).
    constexpr qint64 kPumpIntervalMs = 15;
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs)
        return;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    sincePump_.start();
}

void TMainForm::checkAllThumbnails(bool checked) {
    // The thumbnails may be rebuilt by a folder click handled in between: re-read each time.
    for (int i = 0; i < scbList_->count() && !closing_; ++i) {
        if (QCheckBox* box = scbList_->checkBoxAt(i))
            box->setChecked(checked);
        pumpMessages();
    }
}

void TMainForm::ShowTaskListCount() {
    stbInfo_->setPanelText(5, QStringLiteral("Task List:%1").arg(ltvList_->entryCount()));
}

void TMainForm::addFilesInOrder(const QStringList& fullPaths) {
    const auto count = fullPaths.size();
    for (qsizetype i = 0; i < count && !closing_; ++i) {
        pumpMessages();
        setProgress(i, count);
        ltvList_->AddFileToTaskList(fullPaths[i]);
    }
    stbInfo_->progressBar()->setValue(0);
}

void TMainForm::AddFolderToTaskList(const QString& folder) {
    const QStringList names = ListMatchingFiles(folder, currentMasks(), HiddenFiles::Skip);
    QStringList paths;
    paths.reserve(names.size());
    const QString prefix = imaging::EnsureTrailingSeparator(folder);
    for (const QString& name : names)
        paths << prefix + name;
    addFilesInOrder(paths);
}

void TMainForm::btnAddFileClick() {
    AddingScope scope(adding_);
    if (!scope.entered())
        return;
    const QStringList files =
        Dialogs().openFilesIn(this, QStringLiteral("Open"), FormatFilterDialogFilters(), dirlist_->selectedPath());
    if (files.isEmpty())
        return;
    addFilesInOrder(files);
    ShowTaskListCount();
}

void TMainForm::btnAddDirClick() {
    AddingScope scope(adding_);
    if (!scope.entered())
        return;
    const QString folder = Dialogs().browseFolder(this, QStringLiteral("Browse for Folder"), dirlist_->selectedPath());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    AddFolderToTaskList(imaging::EnsureTrailingSeparator(folder));
    ShowTaskListCount();
}

void TMainForm::addSelectedInDetailView() {
    // The rows are read before the loop: the list may be refilled while files are added.
    const QString folder = imaging::EnsureTrailingSeparator(FileList_->folder());
    QStringList chosen;
    for (int row = 0; row < FileList_->rowCountShown(); ++row)
        if (FileList_->isRowSelected(row))
            chosen << folder + FileList_->rowCaption(row);
    addFilesInOrder(chosen);
}

void TMainForm::addSelectedInThumbnailView() {
    struct Chosen {
        QString path, size;
    };
    std::vector<Chosen> chosen;
    for (int i = 0; i < scbList_->count(); ++i)
        if (scbList_->checkBoxAt(i)->isChecked())
            chosen.push_back({scbList_->fullPathAt(i), scbList_->sizeTextAt(i)});
    // The texts are at hand, so no image is read; the list still grows row by row.
    for (size_t i = 0; i < chosen.size() && !closing_; ++i) {
        pumpMessages();
        setProgress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(chosen.size()));
        ltvList_->AddThumbToTaskList(chosen[i].path, chosen[i].size);
    }
    stbInfo_->progressBar()->setValue(0);
}

void TMainForm::btnAddClick() {
    AddingScope scope(adding_);
    if (!scope.entered())
        return;
    if (thumbnailViewActive())
        addSelectedInThumbnailView();
    else
        addSelectedInDetailView();
    ShowTaskListCount();
}

void TMainForm::btnAddAllClick() {
    if (adding_)
        return;
    if (thumbnailViewActive()) {
        {
            AddingScope scope(adding_);
            checkAllThumbnails(true);
        }
        btnAddClick();
        return;
    }
    AddingScope scope(adding_);
    const QString folder = dirlist_->selectedPath();
    if (FileList_->rowCountShown() > 0 && QFileInfo(folder).isDir()) {
        AddFolderToTaskList(imaging::EnsureTrailingSeparator(folder));
        ShowTaskListCount();
    }
}

void TMainForm::handleDrop(const QMimeData* data) {
    // Read what was dropped now, and add it once the drag has finished.
    if (data->hasFormat(QLatin1String(kThumbnailMime))) {
        const QStringList parts = QString::fromUtf8(data->data(QLatin1String(kThumbnailMime))).split(QLatin1Char('\n'));
        const int index = parts.value(0).toInt();
        const QString path = parts.value(1);
        QTimer::singleShot(0, this, [this, index, path]() {
            if (adding_ || scbList_->fullPathAt(index) != path)
                return;
            ltvList_->AddThumbToTaskList(path, scbList_->sizeTextAt(index));
            ShowTaskListCount();
        });
        return;
    }
    if (data->hasFormat(QLatin1String(kFileListMime))) {
        QTimer::singleShot(0, this, [this]() { btnAddClick(); });
        return;
    }
    if (data->hasFormat(QLatin1String(kFolderTreeMime))) {
        QTimer::singleShot(0, this, [this]() {
            AddingScope scope(adding_);
            const QString folder = dirlist_->selectedPath();
            if (!scope.entered() || !QFileInfo(folder).isDir())
                return;
            AddFolderToTaskList(imaging::EnsureTrailingSeparator(folder));
            ShowTaskListCount();
        });
        return;
    }
    QStringList localPaths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            localPaths << url.toLocalFile();
    if (!localPaths.isEmpty())
        QTimer::singleShot(0, this, [this, localPaths]() { addDroppedUrls(localPaths); });
}

void TMainForm::addDroppedUrls(const QStringList& localPaths) {
    // Files and folders from the desktop's file manager: folders give their files that
    // match the current filter, files are taken when they are of a format we read.
    AddingScope scope(adding_);
    if (!scope.entered())
        return;
    const QStringList supported = FormatFilterMasks(kAllSupportFilesIndex);
    QStringList files;
    for (const QString& path : localPaths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const QString prefix = imaging::EnsureTrailingSeparator(info.absoluteFilePath());
            for (const QString& name : ListMatchingFiles(info.absoluteFilePath(), currentMasks(), HiddenFiles::Skip))
                files << prefix + name;
        } else if (info.isFile() && QDir::match(supported, info.fileName())) {
            files << info.absoluteFilePath();
        }
    }
    addFilesInOrder(files);
    ShowTaskListCount();
}

void TMainForm::btnUpClick() {
    if (!adding_)
        ltvList_->moveCurrentUp();
}

void TMainForm::btnDownClick() {
    if (!adding_)
        ltvList_->moveCurrentDown();
}

void TMainForm::btnRemoveClick() {
    if (adding_)
        return;
    const bool previewListed = previewIsListed();
    if (!ltvList_->removeSelected())
        return;
    ShowTaskListCount();
    clearPreviewIfUnlisted(previewListed);
}

bool TMainForm::previewIsListed() const {
    return !ImageEn1_->path().isEmpty() && ltvList_->IsInTaskList(ImageEn1_->path());
}

void TMainForm::clearPreviewIfUnlisted(bool wasListed) {
    // A file taken out of the task list is no longer shown as if it were still to be worked on.
    if (wasListed && !previewIsListed())
        ImageEn1_->blank();
}

void TMainForm::btnClearClick() {
    if (adding_ || ltvList_->entryCount() == 0)
        return;
    if (!Dialogs().question(this, QStringLiteral("Are you sure to clear the Task List?"), QStringLiteral("Query")))
        return;
    const bool previewListed = previewIsListed();
    ltvList_->clearEntries();
    stbInfo_->setPanelText(5, QStringLiteral("Task List:0"));
    clearPreviewIfUnlisted(previewListed);
}

void TMainForm::ppmListPopup() {
    const int first = ltvList_->firstSelectedRow();
    const bool any = first >= 0;
    cmiRemove_->setEnabled(any);
    cmiUp_->setEnabled(any && first != 0);
    cmiDown_->setEnabled(any && first != ltvList_->entryCount() - 1);
    cmiClear_->setEnabled(ltvList_->entryCount() > 0);
}

void TMainForm::ltvListClick(const QString& fullPath) { ImageEn1_->loadFile(fullPath); }

}  // namespace tolvane::gui
