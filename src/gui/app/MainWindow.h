#pragma once
// The main window: the task list, the folder browser with its thumbnail view and preview
// pane, the wallpaper command, and the commands that open every other window. It lives for
// the whole run; closing it ends the program.

#include <QMainWindow>

#include "core/settings/MainWindowState.h"
#include "gui/app/MainCommandWiring.h"
#include "gui/app/PreviewPanel.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskListPanel.h"
#include "gui/single/SingleOperation.h"

class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace tolvane::settings {
class OutputOptions;
}

namespace tolvane::gui {

class FileListView;
class FolderTree;
class OptionsDialog;
class PreviewImage;
class SkinEngine;
class TaskList;
class ThumbnailBuilder;
struct ThumbnailResult;
class ThumbnailView;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Values every window reads.
    const QString& programFolder() const { return programFolder_; }
    const QString& productName() const { return productName_; }
    const QString& versionText() const { return versionText_; }
    const QString& helpFilePath() const { return helpFilePath_; }
    // The program's output options (run defaults, never-ask, default extension, skin name),
    // read from Option.ini at start-up. Batch windows copy from it and write back to it.
    settings::OutputOptions& outputOptions() const { return *outputOptions_; }
    // The one skin engine every window takes its look from, and the Options dialog.
    SkinEngine& skinEngine() const { return *skinEngine_; }
    OptionsDialog* optionsDialog() const { return optionsDialog_; }

    // Controls other windows and tests reach.
    TaskList* taskList() const { return taskList_; }
    FolderTree* folderTree() const { return folderTree_; }
    FileListView* fileList() const { return fileList_; }
    ThumbnailView* thumbnails() const { return thumbnails_; }
    PreviewImage* preview() const { return previewImage_; }
    StatusPanels* statusPanels() const { return statusPanels_; }
    QMenu* taskListPopup() const { return tasks_->popup(); }
    QMenu* thumbnailPopup() const { return thumbnailMenu_; }
    // The action of a command, shared by its menu item and its toolbar button.
    QAction* commandAction(MainCommand command) const { return commands_->action(command); }

    bool thumbnailViewActive() const;
    bool isBuildingThumbnails() const;
    bool isAdding() const { return adding_; }

    // Task list (adding, counting), as TaskListPanel.h says.
    void AddFolderToTaskList(const QString& folder) { tasks_->addFolderFiles(folder); }
    void addFilesAndFolders(const QStringList& localPaths) { tasks_->addFilesAndFolders(localPaths); }
    void ShowTaskListCount() { tasks_->showCount(); }

    // Folder browser.
    QStringList currentMasks() const;
    void ClearThumbnails();
    void BuildThumbnails();
    // Selects `folder` in the tree and handles it as a click there (false when not a folder).
    bool openFolder(const QString& folder);

    // The commands that open other windows, as MainCommandWiring.h says.
    void OpenSingleMode(SingleOperation operation) { commands_->openSingleMode(operation); }
    void SetWallpaper(platform::WallpaperStyle style) { preview_->setWallpaper(style); }

public slots:
    void openAdvancedMode() { commands_->openAdvancedMode(); }
    void openPackWindow() { commands_->openPackWindow(); }
    void openUnpackWindow() { commands_->openUnpackWindow(); }
    void showOptions() { commands_->showOptions(); }
    void showAbout() { commands_->showAbout(); }
    void showUserGuide() { commands_->showUserGuide(); }
    void btnThumbClick();
    void btnDetailClick();
    void dirlistMouseUp();
    void cmbFormatChange(int index);
    void ppmListPopup() { tasks_->updatePopup(); }
    void ppmThumbPopup();
    void cmiOpenClick();
    void cmiSelectClick();
    void cmiDeselectClick();
    void cmiAddClick();

signals:
    // The single-mode window should open with this operation (its window arrives later).
    void singleModeRequested(tolvane::gui::SingleOperation operation);
    void advancedModeRequested();
    // A thumbnail build ended (also when cancelled by a newer one).
    void thumbnailsBuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Whether closing may go on now. During a batch window's run it asks first; Yes stops the
    // runs after their files in hand and closes the window once they are over.
    bool mayCloseNow();

private:
    // Construction, in MainWindowLayout.cpp.
    void FormCreate();
    void buildLayout();
    QWidget* buildLeftPanel();
    QWidget* buildRightPanel();
    void connectControls();
    void chainTabOrder();
    void applyPaneSizes();
    void FormResize();

    // Remembered between runs, in MainWindowState.cpp.
    void restoreWindowState();
    void saveWindowState();

    // For the browser's commands.
    void setProgress(std::int64_t index, std::int64_t count) { statusPanels_->showProgress(index, count); }
    void checkAllThumbnails(bool checked) { tasks_->checkAllThumbnails(checked); }
    void openWithDesktop(const QString& fullPath) { commands_->openWithDesktop(fullPath); }

    // Folder browser helpers.
    QString fileGroupCaptionFor(const QString& folder) const;
    void showViewButtons();
    void thumbnailArrived(const ThumbnailResult& result);
    void thumbnailBuildFinished();
    void previewImageChanged();
    void previewFailed(const QString& message);
    // The thumbnails and the preview read again, after the photo orientation option changed.
    // Sizes in the task list stay as measured when their rows were added.
    void showImagesAgain();

    QString programFolder_;
    QString productName_;
    QString versionText_;
    QString helpFilePath_;
    settings::OutputOptions* outputOptions_ = nullptr;
    SkinEngine* skinEngine_ = nullptr;
    OptionsDialog* optionsDialog_ = nullptr;

    QSplitter* mainSplitter_ = nullptr;   // left panel | right panel
    QSplitter* leftSplitter_ = nullptr;   // folder tree and format filter | preview
    QSplitter* rightSplitter_ = nullptr;  // file views | task list
    QGroupBox* folderGroup_ = nullptr;
    FolderTree* folderTree_ = nullptr;
    QComboBox* formatFilterBox_ = nullptr;
    PreviewPanel* preview_ = nullptr;
    PreviewImage* previewImage_ = nullptr;  // the panel's
    QGroupBox* fileGroup_ = nullptr;
    FileListView* fileList_ = nullptr;
    ThumbnailView* thumbnails_ = nullptr;
    TaskListPanel* tasks_ = nullptr;
    TaskList* taskList_ = nullptr;  // the panel's
    StatusPanels* statusPanels_ = nullptr;
    QToolButton* thumbnailViewButton_ = nullptr;
    QToolButton* detailViewButton_ = nullptr;
    MainCommandWiring* commands_ = nullptr;
    QMenu* thumbnailMenu_ = nullptr;  // the wiring's

    ThumbnailBuilder* builder_ = nullptr;
    bool thumbnailView_ = true;   // the thumbnail view is shown, else the detail view
    bool adding_ = false;         // an adding loop runs (the task list panel's or the browser's)
    bool quitAfterRuns_ = false;  // the user chose to stop the runs and quit: closing waits for them
    // The panes' sizes, put in place on the first show: the defaults, or what was stored.
    settings::MainWindowState paneSizes_;
    bool paneSizesApplied_ = false;
};

}  // namespace tolvane::gui
