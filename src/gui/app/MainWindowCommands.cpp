// The main window's commands: menu bar, toolbar, popups, and the commands that open the
// other windows.

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include "core/platform/DesktopOpen.h"
#include "core/platform/UserGuide.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/app/AboutForm.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "gui/app/MainWindow.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailView.h"
#include "gui/app/UndoLastRunCommand.h"
#include "gui/common/DialogService.h"
#include "gui/package/PackageWindow.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/single/SingleModeWindow.h"

namespace tolvane::gui {

namespace {

const QString kEmptyTaskList = QStringLiteral("Please add images to Task List.");

QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& hint, const char* icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);  // a picture-only button is named by its hint
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon))));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(39, 39);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

QAction* Item(QMenu* menu, const QString& caption, MainWindow* receiver, auto slot) {
    QAction* action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}

}  // namespace

void MainWindow::buildMenus() {
    // Every item has an access key of its own within its menu.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    Item(file, QStringLiteral("Add &Image Files"), this, &MainWindow::btnAddFileClick)->setShortcut(QKeySequence::Open);
    Item(file, QStringLiteral("Add &Folders"), this, &MainWindow::btnAddDirClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    file->addSeparator();
    QAction* exit = Item(file, QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("cmiExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
    const QString singleCaptions[] = {
        QStringLiteral("&Convert Images (Single Mode)"),   QStringLiteral("&Resize Images - Single Mode"),
        QStringLiteral("R&otate Images (Single Mode)"),    QStringLiteral("Re&name Images (Single Mode)"),
        QStringLiteral("Add &Date && Time (Single Mode)"), QStringLiteral("Add &Watermark (Single Mode)")};
    for (int code = 0; code < 6; ++code)
        Item(action, singleCaptions[code], this,
             [this, code]() { OpenSingleMode(static_cast<SingleOperation>(code)); });
    action->addSeparator();
    Item(action, QStringLiteral("&Advanced Mode"), this, &MainWindow::btnAdvancedClick);
    action->addSeparator();
    AddUndoLastRunItem(action, this);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    Item(tools, QStringLiteral("&Pack Images to ORB file"), this, &MainWindow::btnPackClick);
    Item(tools, QStringLiteral("&Unpack ORB file to Images"), this, &MainWindow::btnUnpackClick);
    tools->addSeparator();
    QMenu* wallpaper = tools->addMenu(QStringLiteral("Set as &Wallpaper"));
    wallpaper->setObjectName(QStringLiteral("cmiWallpaper"));
    wallpaperMenu_ = new QMenu(this);
    wallpaperMenu_->setObjectName(QStringLiteral("ppmWallpaper"));
    for (QMenu* menu : {wallpaper, wallpaperMenu_}) {
        Item(menu, QStringLiteral("&Centered"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Centered); });
        Item(menu, QStringLiteral("&Tiled"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Tiled); });
        Item(menu, QStringLiteral("&Stretched"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Stretched); });
    }

    QAction* options = menuBar()->addAction(QStringLiteral("&Options"));
    connect(options, &QAction::triggered, this, &MainWindow::btnOptionsClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Item(help, QStringLiteral("&Content"), this, &MainWindow::btnHelpClick)->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    Item(help, QStringLiteral("&About"), this, &MainWindow::btnAboutClick);
}

void MainWindow::buildToolbar() {
    toolBar_ = addToolBar(QStringLiteral("Main"));
    toolBar_->setObjectName(QStringLiteral("tlbMain"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setFixedHeight(43);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);

    connect(ToolButton(toolBar_, "btnAddFile", QStringLiteral("Add files to Task List"), "add-files"),
            &QToolButton::clicked, this, &MainWindow::btnAddFileClick);
    connect(ToolButton(toolBar_, "btnAddDir", QStringLiteral("Add directory to Task List"), "add-folder"),
            &QToolButton::clicked, this, &MainWindow::btnAddDirClick);
    toolBar_->addSeparator();
    const struct {
        const char* name;
        const char* hint;
        const char* icon;
    } singles[] = {{"btnConvert", "Single Mode - Convert image formats", "convert"},
                   {"btnResize", "Single Mode - Resize images", "resize"},
                   {"btnRotate", "Single Mode - Rotate images", "rotate"},
                   {"btnRename", "Single Mode - Rename images", "rename"},
                   {"btnDateTime", "Single Mode - Add date & time", "date-time"},
                   {"btnWatermark", "Single Mode - Add watermark", "watermark"}};
    for (int code = 0; code < 6; ++code)
        connect(ToolButton(toolBar_, singles[code].name, QLatin1String(singles[code].hint), singles[code].icon),
                &QToolButton::clicked, this, [this, code]() { OpenSingleMode(static_cast<SingleOperation>(code)); });
    toolBar_->addSeparator();
    connect(ToolButton(toolBar_, "btnAdvanced", QStringLiteral("Advanced Mode"), "advanced"), &QToolButton::clicked,
            this, &MainWindow::btnAdvancedClick);
    toolBar_->addSeparator();
    connect(ToolButton(toolBar_, "btnPack", QStringLiteral("Pack images to ORB file"), "pack"), &QToolButton::clicked,
            this, &MainWindow::btnPackClick);
    connect(ToolButton(toolBar_, "btnUnpack", QStringLiteral("Unpack ORB file to images"), "unpack"),
            &QToolButton::clicked, this, &MainWindow::btnUnpackClick);
    QToolButton* wallpaper = ToolButton(toolBar_, "btnWallpaper", QStringLiteral("Set Wallpaper"), "wallpaper");
    wallpaper->setFixedSize(53, 39);
    wallpaper->setMenu(wallpaperMenu_);
    wallpaper->setPopupMode(QToolButton::InstantPopup);
    toolBar_->addSeparator();
    connect(ToolButton(toolBar_, "btnOptions", QStringLiteral("Options"), "options"), &QToolButton::clicked, this,
            &MainWindow::btnOptionsClick);
    connect(ToolButton(toolBar_, "btnAbout", QStringLiteral("About"), "about"), &QToolButton::clicked, this,
            &MainWindow::btnAboutClick);
    connect(ToolButton(toolBar_, "btnHelp", QStringLiteral("Help"), "help"), &QToolButton::clicked, this,
            &MainWindow::btnHelpClick);
}

void MainWindow::buildPopups() {
    taskListMenu_ = new QMenu(this);
    taskListMenu_->setObjectName(QStringLiteral("ppmList"));
    Item(taskListMenu_, QStringLiteral("&Add File"), this, &MainWindow::btnAddFileClick)->setObjectName("cmiAddFile");
    Item(taskListMenu_, QStringLiteral("Add &Folder"), this, &MainWindow::btnAddDirClick)
        ->setObjectName("cmiAddFolder");
    taskListMenu_->addSeparator();
    moveUpAction_ = Item(taskListMenu_, QStringLiteral("&Up"), this, &MainWindow::btnUpClick);
    moveDownAction_ = Item(taskListMenu_, QStringLiteral("&Down"), this, &MainWindow::btnDownClick);
    taskListMenu_->addSeparator();
    removeAction_ = Item(taskListMenu_, QStringLiteral("&Remove"), this, &MainWindow::btnRemoveClick);
    clearAction_ = Item(taskListMenu_, QStringLiteral("&Clear"), this, &MainWindow::btnClearClick);
    moveUpAction_->setObjectName(QStringLiteral("cmiUp"));
    moveDownAction_->setObjectName(QStringLiteral("cmiDown"));
    removeAction_->setObjectName(QStringLiteral("cmiRemove"));
    clearAction_->setObjectName(QStringLiteral("cmiClear"));
    connect(taskListMenu_, &QMenu::aboutToShow, this, &MainWindow::ppmListPopup);
    // Delete removes the selected rows while the task list has the focus; the popup's item
    // shows the key (and answers it while the popup is open).
    removeAction_->setShortcut(QKeySequence::Delete);
    removeAction_->setShortcutContext(Qt::WidgetShortcut);
    auto* removeKey = new QShortcut(QKeySequence::Delete, taskList_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(removeKey, &QShortcut::activated, this, &MainWindow::btnRemoveClick);

    thumbnailMenu_ = new QMenu(this);
    thumbnailMenu_->setObjectName(QStringLiteral("ppmThumb"));
    Item(thumbnailMenu_, QStringLiteral("&Open"), this, &MainWindow::cmiOpenClick)->setObjectName("cmiOpen");
    thumbnailMenu_->addSeparator();
    Item(thumbnailMenu_, QStringLiteral("&Select All"), this, &MainWindow::cmiSelectClick)->setObjectName("cmiSelect");
    Item(thumbnailMenu_, QStringLiteral("&Deselect All"), this, &MainWindow::cmiDeselectClick)
        ->setObjectName("cmiDeselect");
    thumbnailMenu_->addSeparator();
    Item(thumbnailMenu_, QStringLiteral("Add to &Task List"), this, &MainWindow::cmiAddClick)->setObjectName("cmiAdd");
    Item(thumbnailMenu_, QStringLiteral("Add S&elected File to Task List"), this, &MainWindow::btnAddClick)
        ->setObjectName("cmiAddSelect");
    Item(thumbnailMenu_, QStringLiteral("Add &All to Task List"), this, &MainWindow::btnAddAllClick)
        ->setObjectName("cmiAddAll");
    connect(thumbnailMenu_, &QMenu::aboutToShow, this, &MainWindow::ppmThumbPopup);
}

void MainWindow::connectControls() {
    const auto strip = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    connect(strip("btnAdd"), &QPushButton::clicked, this, &MainWindow::btnAddClick);
    connect(strip("btnAddAll"), &QPushButton::clicked, this, &MainWindow::btnAddAllClick);
    connect(strip("btnUp"), &QPushButton::clicked, this, &MainWindow::btnUpClick);
    connect(strip("btnDown"), &QPushButton::clicked, this, &MainWindow::btnDownClick);
    connect(strip("btnRemove"), &QPushButton::clicked, this, &MainWindow::btnRemoveClick);
    connect(strip("btnClear"), &QPushButton::clicked, this, &MainWindow::btnClearClick);

    connect(taskList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { taskListMenu_->popup(taskList_->viewport()->mapToGlobal(at)); });
    connect(taskList_, &TaskList::previewRequested, this, &MainWindow::ltvListClick);
    connect(taskList_, &TaskList::openRequested, this, &MainWindow::openWithDesktop);
    connect(taskList_, &TaskList::dropReceived, this, &MainWindow::handleDrop);

    connect(thumbnailViewButton_, &QToolButton::clicked, this, &MainWindow::btnThumbClick);
    connect(detailViewButton_, &QToolButton::clicked, this, &MainWindow::btnDetailClick);
    connect(folderTree_, &FolderTree::selectionMoved, fileList_, &FileListView::showFolder);
    connect(folderTree_, &FolderTree::folderPicked, this, &MainWindow::dirlistMouseUp);
    connect(formatFilterBox_, &QComboBox::currentIndexChanged, this, &MainWindow::cmbFormatChange);
    connect(fileList_, &FileListView::fileClicked, this,
            [this](const QString& path) { previewImage_->loadFile(path); });
    connect(fileList_, &FileListView::openRequested, this, &MainWindow::openWithDesktop);

    connect(thumbnails_, &ThumbnailView::previewRequested, this,
            [this](const QString& path) { previewImage_->loadFile(path); });
    connect(thumbnails_, &ThumbnailView::openRequested, this, &MainWindow::openWithDesktop);
    connect(thumbnails_, &ThumbnailView::contextMenuWanted, this,
            [this](const QPoint& at) { thumbnailMenu_->popup(at); });
    connect(builder_, &ThumbnailBuilder::resultReady, this, &MainWindow::thumbnailArrived);
    connect(builder_, &ThumbnailBuilder::finished, this, &MainWindow::thumbnailBuildFinished);

    connect(previewImage_, &PreviewImage::imageChanged, this, &MainWindow::previewImageChanged);
    connect(previewImage_, &PreviewImage::loadFailed, this, &MainWindow::previewFailed);
}

void MainWindow::OpenSingleMode(SingleOperation operation) {
    if (taskList_->entryCount() == 0) {
        Dialogs().information(this, kEmptyTaskList, QStringLiteral("Information"));
        return;
    }
    emit singleModeRequested(operation);
    followRunsOf(&SingleModeWindow::open(
        this, outputOptions(), [this] { return taskList_->fullPaths(); }, operation));
}

void MainWindow::btnAdvancedClick() {
    if (taskList_->entryCount() == 0) {
        Dialogs().information(this, kEmptyTaskList, QStringLiteral("Information"));
        return;
    }
    emit advancedModeRequested();
    followRunsOf(&AdvancedModeWindow::open(
        this, [this] { return taskList_->fullPaths(); }, outputOptions()));
}

void MainWindow::btnPackClick() { OpenPackageWindow(this, PackagePage::Pack); }

void MainWindow::btnUnpackClick() { OpenPackageWindow(this, PackagePage::Unpack); }

void MainWindow::btnOptionsClick() {
    optionsDialog_->show();
    optionsDialog_->raise();
    optionsDialog_->activateWindow();
}

void MainWindow::btnAboutClick() {
    if (!about_) {
        about_ = new AboutForm(productName_, versionText_, this);
        // Shown without a modal loop, yet the main window takes no input while it is open.
        about_->setWindowModality(Qt::WindowModal);
    }
    about_->show();
    about_->raise();
}

void MainWindow::btnHelpClick() {
    const QString guide = platform::FindUserGuide();
    if (guide.isEmpty()) {
        Dialogs().information(this,
                              QStringLiteral("The user guide was not found. Tolvane looked for it here:\n%1")
                                  .arg(platform::UserGuideCandidates().join(QLatin1Char('\n'))),
                              QStringLiteral("Information"));
        return;
    }
    openWithDesktop(guide);
}

void MainWindow::openWithDesktop(const QString& fullPath) {
    platform::OpenWithDesktop(fullPath, this, [this](const QString& message) {
        Dialogs().information(this, message, QStringLiteral("Information"));
    });
}

}  // namespace tolvane::gui
