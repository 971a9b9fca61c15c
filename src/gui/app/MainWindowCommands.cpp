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
#include "gui/app/MainCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/PreviewPanel.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailView.h"
#include "gui/app/UndoLastRunCommand.h"
#include "gui/common/DialogService.h"
#include "gui/common/ProgramIcons.h"
#include "gui/package/PackageWindow.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/single/SingleModeWindow.h"

namespace tolvane::gui {

namespace {

const QString kEmptyTaskList = QStringLiteral("Please add images to Task List.");

// Creates a button parented to the bar, adds it to the bar and returns it so the caller can change
// it further, as the wallpaper button does. The 32-pixel icon sits inside a fixed 39 by 39 button.
QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& hint, const char* icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);  // a picture-only button is named by its hint
    button->setIcon(ProgramIcon(QLatin1String(icon)));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(39, 39);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

// Connects the new item's triggered signal to the slot with the receiver as context, so the
// connection ends when the receiver is destroyed. The action is returned so callers can give it an
// object name.
QAction* Item(QMenu* menu, const QString& caption, auto* receiver, auto slot) {
    QAction* action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}

}  // namespace

// Makes one action per command entry, owned by the window and stored in commands_ under its
// command; buildMenus, buildToolbar and buildPopups all read from that map.
void MainWindow::buildCommands() {
    for (const MainCommandEntry& entry : MainCommands()) {
        auto* action = new QAction(QString::fromUtf8(entry.caption), this);
        // An entry with a hint gets no object name on its action; buildToolbar gives the same
        // entry's object name to the button it makes for the command.
        if (!entry.hint && entry.objectName) action->setObjectName(QLatin1String(entry.objectName));
        // A standard shortcut wins over an explicit key combination; when both are unset the
        // action has no shortcut.
        if (entry.standardShortcut != QKeySequence::UnknownKey)
            action->setShortcut(entry.standardShortcut);
        else if (entry.shortcut != QKeyCombination())
            action->setShortcut(QKeySequence(entry.shortcut));
        // The command is captured by value, so each action routes its own command through
        // carryOut.
        connect(action, &QAction::triggered, this, [this, command = entry.command] { carryOut(command); });
        commands_[entry.command] = action;
    }
}

// Every menu item, shortcut and toolbar button for a command ends here.
void MainWindow::carryOut(MainCommand command) {
    // An entry that names a single-mode operation returns early and never reaches the switch
    // below. A command with neither an operation nor a case falls to the default and does nothing.
    if (const std::optional<SingleOperation> operation = MainCommandOf(command).operation) {
        OpenSingleMode(*operation);
        return;
    }
    switch (command) {
        case MainCommand::AddFiles:
            tasks_->addFiles();
            break;
        case MainCommand::AddFolder:
            tasks_->addFolder();
            break;
        case MainCommand::AddFolderTree:
            tasks_->addFolderTree();
            break;
        case MainCommand::Exit:
            close();
            break;
        case MainCommand::Advanced:
            openAdvancedMode();
            break;
        case MainCommand::Pack:
            openPackWindow();
            break;
        case MainCommand::Unpack:
            openUnpackWindow();
            break;
        case MainCommand::Options:
            showOptions();
            break;
        case MainCommand::Help:
            showUserGuide();
            break;
        case MainCommand::About:
            showAbout();
            break;
        default:
            break;
    }
}

// Must run before buildToolbar, which reads commands_ and wallpaperMenu_ from here. place looks
// commands up with at(), so every command it places must already have been built by buildCommands.
void MainWindow::buildMenus() {
    buildCommands();
    const auto place = [this](QMenu* menu, std::initializer_list<MainCommand> commands) {
        for (const MainCommand command : commands) menu->addAction(commands_.at(command));
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    place(file, {MainCommand::AddFiles, MainCommand::AddFolder, MainCommand::AddFolderTree});
    file->addSeparator();
    place(file, {MainCommand::Exit});

    QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
    place(action, {MainCommand::Convert, MainCommand::Resize, MainCommand::Rotate, MainCommand::Rename,
                   MainCommand::DateTime, MainCommand::Watermark});
    action->addSeparator();
    place(action, {MainCommand::Advanced});
    action->addSeparator();
    // After an undo, the undo report is passed to the task list through followUndoneRenames.
    AddUndoLastRunItem(action, this,
                       [this](const batch::UndoReport& report) { taskList_->followUndoneRenames(report); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    place(tools, {MainCommand::Pack, MainCommand::Unpack});
    tools->addSeparator();
    QMenu* wallpaper = tools->addMenu(QStringLiteral("Set as &Wallpaper"));
    wallpaper->setObjectName(QStringLiteral("cmiWallpaper"));
    // This menu has no menu-bar entry; it becomes the popup of the toolbar's wallpaper button.
    wallpaperMenu_ = new QMenu(this);
    wallpaperMenu_->setObjectName(QStringLiteral("ppmWallpaper"));
    // The same three style items go into both the Tools submenu and the toolbar popup. Each item
    // calls SetWallpaper with its style.
    for (QMenu* menu : {wallpaper, wallpaperMenu_}) {
        Item(menu, QStringLiteral("&Centered"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Centered); });
        Item(menu, QStringLiteral("&Tiled"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Tiled); });
        Item(menu, QStringLiteral("&Stretched"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Stretched); });
    }

    // Options is a bare menu-bar action, so clicking it triggers the command without opening a
    // menu.
    menuBar()->addAction(commands_.at(MainCommand::Options));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    place(help, {MainCommand::Help});
    help->addSeparator();
    place(help, {MainCommand::About});
}

void MainWindow::buildToolbar() {
    toolBar_ = addToolBar(QStringLiteral("Main"));
    toolBar_->setObjectName(QStringLiteral("tlbMain"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // The fixed height of 43 holds the 39-pixel buttons that ToolButton makes. The blocked context
    // menu keeps the bar from being hidden through its own menu.
    toolBar_->setFixedHeight(43);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);

    // A button triggers its command's action, the one its menu item triggers.
    const auto place = [this](std::initializer_list<MainCommand> commands) {
        for (const MainCommand command : commands) {
            const MainCommandEntry& entry = MainCommandOf(command);
            QToolButton* button = ToolButton(toolBar_, entry.objectName, QString::fromUtf8(entry.hint), entry.icon);
            // Clicking a button triggers the same action as the menu item, so both paths reach
            // carryOut.
            connect(button, &QToolButton::clicked, commands_.at(command), &QAction::trigger);
        }
    };
    place({MainCommand::AddFiles, MainCommand::AddFolder});
    toolBar_->addSeparator();
    place({MainCommand::Convert, MainCommand::Resize, MainCommand::Rotate, MainCommand::Rename, MainCommand::DateTime,
           MainCommand::Watermark});
    toolBar_->addSeparator();
    place({MainCommand::Advanced});
    toolBar_->addSeparator();
    place({MainCommand::Pack, MainCommand::Unpack});
    QToolButton* wallpaper = ToolButton(toolBar_, "btnWallpaper", QStringLiteral("Set Wallpaper"), "wallpaper");
    // This button is wider than the 39 pixels the others get, leaving room for the menu arrow that
    // a button with a menu draws.
    wallpaper->setFixedSize(53, 39);
    wallpaper->setMenu(wallpaperMenu_);
    // In InstantPopup mode a click opens wallpaperMenu_ straight away instead of emitting clicked.
    wallpaper->setPopupMode(QToolButton::InstantPopup);
    toolBar_->addSeparator();
    place({MainCommand::Options, MainCommand::About, MainCommand::Help});
}

// tasks_ must already exist, because two items below connect directly to its slots.
void MainWindow::buildPopups() {
    thumbnailMenu_ = new QMenu(this);
    thumbnailMenu_->setObjectName(QStringLiteral("ppmThumb"));
    Item(thumbnailMenu_, QStringLiteral("&Open"), this, &MainWindow::cmiOpenClick)->setObjectName("cmiOpen");
    thumbnailMenu_->addSeparator();
    Item(thumbnailMenu_, QStringLiteral("&Select All"), this, &MainWindow::cmiSelectClick)->setObjectName("cmiSelect");
    Item(thumbnailMenu_, QStringLiteral("&Deselect All"), this, &MainWindow::cmiDeselectClick)
        ->setObjectName("cmiDeselect");
    thumbnailMenu_->addSeparator();
    Item(thumbnailMenu_, QStringLiteral("Add to &Task List"), this, &MainWindow::cmiAddClick)->setObjectName("cmiAdd");
    Item(thumbnailMenu_, QStringLiteral("Add S&elected File to Task List"), tasks_, &TaskListPanel::addSelected)
        ->setObjectName("cmiAddSelect");
    Item(thumbnailMenu_, QStringLiteral("Add &All to Task List"), tasks_, &TaskListPanel::addAll)
        ->setObjectName("cmiAddAll");
    // ppmThumbPopup runs before every showing, so the items can be adjusted to the current state
    // each time.
    connect(thumbnailMenu_, &QMenu::aboutToShow, this, &MainWindow::ppmThumbPopup);
}

void MainWindow::connectControls() {
    // A preview can be requested from the task list, the file list or the thumbnails; all three
    // end in previewImage_->loadFile.
    connect(tasks_, &TaskListPanel::previewRequested, previewImage_, &PreviewImage::loadFile);
    connect(tasks_, &TaskListPanel::openRequested, this, &MainWindow::openWithDesktop);
    connect(tasks_, &TaskListPanel::entriesRemoved, preview_, &PreviewPanel::forgetRemoved);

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
    // QMenu::popup takes a global position, so contextMenuWanted must carry screen coordinates.
    connect(thumbnails_, &ThumbnailView::contextMenuWanted, this,
            [this](const QPoint& at) { thumbnailMenu_->popup(at); });
    // Thumbnail results come back through signals, one resultReady per result and then finished.
    connect(builder_, &ThumbnailBuilder::resultReady, this, &MainWindow::thumbnailArrived);
    connect(builder_, &ThumbnailBuilder::finished, this, &MainWindow::thumbnailBuildFinished);

    connect(previewImage_, &PreviewImage::imageChanged, this, &MainWindow::previewImageChanged);
    connect(previewImage_, &PreviewImage::loadFailed, this, &MainWindow::previewFailed);
}

// With an empty task list the user gets a notice and the method returns before singleModeRequested
// is emitted.
void MainWindow::OpenSingleMode(SingleOperation operation) {
    if (taskList_->entryCount() == 0) {
        Dialogs().information(this, kEmptyTaskList, QStringLiteral("Information"));
        return;
    }
    emit singleModeRequested(operation);
    // The window gets a function rather than a list, so it reads the task list's paths each time
    // it calls it. tasks_ is then told to follow the runs of the window that was opened.
    tasks_->followRunsOf(&SingleModeWindow::open(
        this, outputOptions(), [this] { return taskList_->fullPaths(); }, operation));
}

void MainWindow::openAdvancedMode() {
    if (taskList_->entryCount() == 0) {
        Dialogs().information(this, kEmptyTaskList, QStringLiteral("Information"));
        return;
    }
    emit advancedModeRequested();
    // AdvancedModeWindow::open takes the path function before the output options, the reverse of
    // SingleModeWindow::open.
    tasks_->followRunsOf(&AdvancedModeWindow::open(
        this, [this] { return taskList_->fullPaths(); }, outputOptions()));
}

// Pack and unpack use the same package window and differ only in the page they open.
void MainWindow::openPackWindow() { OpenPackageWindow(this, PackagePage::Pack); }

void MainWindow::openUnpackWindow() { OpenPackageWindow(this, PackagePage::Unpack); }

// The dialog is created once when the window is built and is reused here. raise and activateWindow
// bring it to the front when it is already open.
void MainWindow::showOptions() {
    optionsDialog_->show();
    optionsDialog_->raise();
    optionsDialog_->activateWindow();
}

void MainWindow::showAbout() {
    // The About form is made on the first call and kept as a child of the window; later calls show
    // the same form again.
    if (!about_) {
        about_ = new AboutForm(productName_, versionText_, this);
        // Shown without a modal loop, yet the main window takes no input while it is open.
        about_->setWindowModality(Qt::WindowModal);
    }
    about_->show();
    about_->raise();
}

void MainWindow::showUserGuide() {
    const QString guide = platform::FindUserGuide();
    // An empty path from FindUserGuide means no guide was found. The message then lists every
    // candidate path, one per line.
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
    // Any failure to open the file is reported through the callback as an information dialog over
    // this window.
    platform::OpenWithDesktop(fullPath, this, [this](const QString& message) {
        Dialogs().information(this, message, QStringLiteral("Information"));
    });
}

}  // namespace tolvane::gui
