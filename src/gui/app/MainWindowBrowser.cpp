// The main window's folder browser: folder clicks, the format filter, the two views, the
// thumbnail build and its popup, and the preview's status panels.

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>

#include "core/imaging/FileNames.h"
#include "core/imaging/codecs/Codec.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainWindow.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/SizeTexts.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailView.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

bool MainWindow::thumbnailViewActive() const { return thumbnailView_; }

// The build counts as running also while the view is about to ask for pictures, not only while the
// builder's workers run.
bool MainWindow::isBuildingThumbnails() const { return builder_->isRunning() || thumbnails_->isAboutToAsk(); }

// The masks live in the file list, set at start and by cmbFormatChange.
QStringList MainWindow::currentMasks() const { return fileList_->masks(); }

QString MainWindow::fileGroupCaptionFor(const QString& folder) const {
    return QStringLiteral("Double click to view the image. - ") + folder;
}

bool MainWindow::openFolder(const QString& folder) {
    // When the tree cannot select the folder, the views are left untouched and false is returned.
    if (!folderTree_->selectFolder(folder)) return false;
    dirlistMouseUp();
    return true;
}

void MainWindow::ClearThumbnails() {
    builder_->cancel();
    thumbnails_->clearAll();
    // The title set here is the one dirlistMouseUp compares against to tell whether the thumbnails
    // already show a folder.
    fileGroup_->setTitle(fileGroupCaptionFor(folderTree_->selectedPath()));
}

void MainWindow::BuildThumbnails() {
    // The file list's rows as they are now; the view asks for the pictures of the tiles it
    // shows, which arrive from worker threads.
    const QString folder = imaging::EnsureTrailingSeparator(folderTree_->selectedPath());
    QList<ThumbnailEntry> files;
    const int rows = fileList_->rowCountShown();
    files.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QString name = fileList_->rowCaption(row);
        // Each entry holds the full path, the caption and the size text. For example, "C:/Pics/"
        // with "a.jpg" gives "C:/Pics/a.jpg".
        files.append({folder + name, name, fileList_->rowSizeText(row)});
    }
    // Any build still running is cancelled before the view takes the new file list.
    builder_->cancel();
    thumbnails_->setFiles(files);
}

void MainWindow::thumbnailArrived(const ThumbnailResult& result) {
    // A file that cannot be read keeps its tile and says so there; no message.
    thumbnails_->showPicture(result);
}

void MainWindow::thumbnailBuildFinished() { emit thumbnailsBuilt(); }

void MainWindow::dirlistMouseUp() {
    const QString folder = folderTree_->selectedPath();
    // An empty selection, or a path that is no longer a folder, is ignored.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    // The list is refilled only when the folder changes, so repeated clicks keep its rows.
    if (fileList_->folder() != folder) fileList_->showFolder(folder);
    previewImage_->blank();
    statusPanels_->setPanelText(StatusPanels::FolderTotal, QStringLiteral("Total:%1").arg(fileList_->rowCountShown()));
    const QString caption = fileGroupCaptionFor(folder);
    // In the detail view only the title follows the folder. btnThumbClick rebuilds the thumbnails
    // in every case when the view is switched back.
    if (!thumbnailViewActive()) {
        fileGroup_->setTitle(caption);
        return;
    }
    if (fileGroup_->title() == caption) return;  // the thumbnails already show this folder
    ClearThumbnails();
    BuildThumbnails();
}

void MainWindow::cmbFormatChange(int index) {
    // Only the list's masks change here. The thumbnails are rebuilt on the next folder click or
    // view switch.
    fileList_->setMasks(FormatFilterMasks(index));
    // The tooltip shows the whole caption, which the narrow combo may cut off.
    formatFilterBox_->setToolTip(formatFilterBox_->currentText());
}

void MainWindow::showViewButtons() {
    thumbnailViewButton_->setChecked(thumbnailView_);
    detailViewButton_->setChecked(!thumbnailView_);
}

void MainWindow::showImagesAgain() {
    if (thumbnailViewActive()) {
        ClearThumbnails();
        BuildThumbnails();
    }
    // The preview is reloaded from its own path, so it picks up the changed option.
    if (!previewImage_->path().isEmpty()) previewImage_->loadFile(previewImage_->path());
}

void MainWindow::btnThumbClick() {
    // The current view's button does nothing (it only looks pressed).
    const bool wasActive = thumbnailView_;
    thumbnailView_ = true;
    // The buttons are refreshed before the early return, so the pressed look stays on the current
    // view even when it is clicked again.
    showViewButtons();
    if (wasActive) return;
    thumbnails_->show();
    fileList_->hide();
    ClearThumbnails();
    BuildThumbnails();
}

void MainWindow::btnDetailClick() {
    const bool wasActive = !thumbnailView_;
    thumbnailView_ = false;
    showViewButtons();
    if (wasActive) return;
    // Builds still running are of no use behind the detail view; what has arrived stays.
    builder_->cancel();
    thumbnails_->hide();
    fileList_->show();
}

void MainWindow::ppmThumbPopup() {
    const bool any = thumbnails_->count() > 0;
    // All of the popup's items are enabled or disabled together, depending on whether any tile
    // exists.
    for (QAction* action : thumbnailMenu_->actions()) action->setEnabled(any);
}

void MainWindow::cmiOpenClick() {
    // -1 means no tile is highlighted.
    const int index = thumbnails_->highlightedIndex();
    if (index >= 0) openWithDesktop(thumbnails_->fullPathAt(index));
}

void MainWindow::cmiSelectClick() { checkAllThumbnails(true); }

void MainWindow::cmiDeselectClick() { checkAllThumbnails(false); }

void MainWindow::cmiAddClick() {
    const int index = thumbnails_->highlightedIndex();
    // Nothing is added while an adding loop runs.
    if (index < 0 || adding_) return;
    // The tile is checked so it shows as chosen, as in a checked add.
    thumbnails_->setChecked(index, true);
    taskList_->AddThumbToTaskList(thumbnails_->fullPathAt(index), thumbnails_->sizeTextAt(index));
    ShowTaskListCount();
}

void MainWindow::previewImageChanged() {
    const QImage& image = previewImage_->image();
    statusPanels_->setPanelText(StatusPanels::PreviewPath, previewImage_->path());
    // When there is no image, the size and depth panels are emptied but the path panel still shows
    // the path.
    if (image.isNull()) {
        statusPanels_->setPanelText(StatusPanels::PreviewSize, QString());
        statusPanels_->setPanelText(StatusPanels::PreviewDepth, QString());
        return;
    }
    statusPanels_->setPanelText(StatusPanels::PreviewSize, ImageSizeText(image.width(), image.height()));
    // The depth panel shows text such as "32 Bit".
    statusPanels_->setPanelText(StatusPanels::PreviewDepth, QStringLiteral("%1 Bit").arg(imaging::BitsPerPixel(image)));
}

void MainWindow::previewFailed(const QString& message) { Dialogs().error(this, message); }

}  // namespace tolvane::gui
