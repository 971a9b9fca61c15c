// The main window's folder browser: folder clicks, the format filter, the two views, the
// thumbnail build and its popup, and the preview's status panels.

#include "core/imaging/FileNames.h"
#include "core/imaging/codecs/Codec.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainForm.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/SizeTexts.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailView.h"
#include "gui/common/DialogService.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace tolvane::gui {

bool TMainForm::thumbnailViewActive() const { return thumbnailView_; }

bool TMainForm::isBuildingThumbnails() const { return builder_->isRunning(); }

QStringList TMainForm::currentMasks() const { return FileList_->masks(); }

// The file group's title also records which folder the thumbnails show: dirlistMouseUp compares it
// with this text to skip a rebuild.
QString TMainForm::fileGroupCaptionFor(const QString& folder) const {
    return QStringLiteral("Double click to view the image. - ") + folder;
}

// Returns false, with nothing changed, when the folder tree cannot select the folder; otherwise it
// runs the same steps as a click on the tree.
bool TMainForm::openFolder(const QString& folder) {
    if (!dirlist_->selectFolder(folder))
        return false;
    dirlistMouseUp();
    return true;
}

// Cancels any running build before emptying the view, then sets the title so that dirlistMouseUp
// treats the current folder as already shown.
void TMainForm::ClearThumbnails() {
    builder_->cancel();
    scbList_->clearAll();
    gpbFile_->setTitle(fileGroupCaptionFor(dirlist_->selectedPath()));
}

void TMainForm::BuildThumbnails() {
    // The file list's rows as they are now; the pictures arrive from worker threads.
    const QString folder = imaging::EnsureTrailingSeparator(dirlist_->selectedPath());
    // buildPaths_ and buildFileSizes_ are indexed by row position, which is the fileIndex each
    // result carries back.
    buildPaths_.clear();
    buildFileSizes_.clear();
    const int rows = FileList_->rowCountShown();
    for (int row = 0; row < rows; ++row) {
        buildPaths_ << folder + FileList_->rowCaption(row);
        buildFileSizes_ << FileList_->rowSizeText(row);
    }
    // Counts the results seen so far, failed ones included, to drive the progress bar.
    buildArrived_ = 0;
    scbList_->ArrangeThumbnails();
    builder_->start(buildPaths_, ThumbnailView::kPictureBox);
}

void TMainForm::thumbnailArrived(const ThumbnailResult& result, int total) {
    // Progress uses the count from before this result: with 10 files, the first arrival sets 0 of
    // 10 and the last sets 9 of 10.
    setProgress(buildArrived_++, total);
    if (!result.loaded)
        return;  // no thumbnail and no message; the next file takes the slot
    const QString& path = buildPaths_.at(result.fileIndex);
    scbList_->append(path, imaging::FileNamePart(path), buildFileSizes_.at(result.fileIndex), result.thumbnail);
}

void TMainForm::thumbnailBuildFinished() {
    // Clears the progress bar and cuts the view back to the file list's row count, then tells
    // listeners the build is over.
    stbInfo_->progressBar()->setValue(0);
    TrimThumbnails();
    emit thumbnailsBuilt();
}

void TMainForm::TrimThumbnails() {
    const int rows = FileList_->rowCountShown();
    // Only shrinks the view; one with fewer thumbnails than rows, as when some files failed to
    // load, is left as it is.
    if (scbList_->count() > rows)
        scbList_->trimTo(rows);
}

void TMainForm::dirlistMouseUp() {
    const QString folder = dirlist_->selectedPath();
    // Ignores a pick that yields no path, or a path that is not an existing folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Reloads the file list only when the folder changed, since selectionMoved may already have
    // shown it.
    if (FileList_->folder() != folder)
        FileList_->showFolder(folder);
    ImageEn1_->blank();
    stbInfo_->setPanelText(4, QStringLiteral("Total:%1").arg(FileList_->rowCountShown()));
    const QString caption = fileGroupCaptionFor(folder);
    if (!thumbnailViewActive()) {
        gpbFile_->setTitle(caption);
        return;
    }
    if (gpbFile_->title() == caption)
        return;  // the thumbnails already show this folder
    ClearThumbnails();
    BuildThumbnails();
}

void TMainForm::cmbFormatChange(int index) {
    // Each combo index maps to its own mask list, and the file list filters its rows again by it.
    FileList_->setMasks(FormatFilterMasks(index));
    cmbFormat_->setToolTip(cmbFormat_->currentText());
}

void TMainForm::showViewButtons() {
    btnThumb_->setChecked(thumbnailView_);
    btnDetail_->setChecked(!thumbnailView_);
}

void TMainForm::btnThumbClick() {
    // The current view's button does nothing (it only looks pressed).
    const bool wasActive = thumbnailView_;
    thumbnailView_ = true;
    showViewButtons();
    if (wasActive)
        return;
    scbList_->show();
    FileList_->hide();
    ClearThumbnails();
    BuildThumbnails();
}

void TMainForm::btnDetailClick() {
    const bool wasActive = !thumbnailView_;
    thumbnailView_ = false;
    showViewButtons();
    if (wasActive)
        return;
    // A build still running is of no use behind the detail view; what has arrived stays.
    if (builder_->isRunning()) {
        builder_->cancel();
        stbInfo_->progressBar()->setValue(0);
    }
    scbList_->hide();
    FileList_->show();
}

void TMainForm::ppmThumbPopup() {
    // The popup's items are all enabled when the view holds at least one thumbnail, and all
    // disabled otherwise.
    const bool any = scbList_->count() > 0;
    for (QAction* action : ppmThumb_->actions())
        action->setEnabled(any);
}

void TMainForm::cmiOpenClick() {
    const int index = scbList_->highlightedIndex();
    if (index >= 0)
        openWithDesktop(scbList_->fullPathAt(index));
}

void TMainForm::cmiSelectClick() { checkAllThumbnails(true); }

void TMainForm::cmiDeselectClick() { checkAllThumbnails(false); }

void TMainForm::cmiAddClick() {
    const int index = scbList_->highlightedIndex();
    // Does nothing when no thumbnail is highlighted, or while adding_ is set.
    if (index < 0 || adding_)
        return;
    // Ticks the thumbnail's box as well as adding its file, then refreshes the task list count.
    scbList_->checkBoxAt(index)->setChecked(true);
    ltvList_->AddThumbToTaskList(scbList_->fullPathAt(index), scbList_->sizeTextAt(index));
    ShowTaskListCount();
}

void TMainForm::ImageEn1ImageChange() {
    const QImage& image = ImageEn1_->image();
    stbInfo_->setPanelText(0, ImageEn1_->path());
    // A null image, as after blank(), clears the size and bit-depth panels, while panel 0 still
    // shows the path.
    if (image.isNull()) {
        stbInfo_->setPanelText(1, QString());
        stbInfo_->setPanelText(2, QString());
        return;
    }
    stbInfo_->setPanelText(1, ImageSizeText(image.width(), image.height()));
    stbInfo_->setPanelText(2, QStringLiteral("%1 Bit").arg(imaging::BitsPerPixel(image)));
}

void TMainForm::previewFailed(const QString& message) { Dialogs().error(this, message); }

}  // namespace tolvane::gui
