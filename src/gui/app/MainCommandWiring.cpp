/*
 * Builds the main window's menu bar, toolbar and thumbnail popup, and turns each command into what
 * it does. buildActions must run first: it makes one QAction for each entry of MainCommands, and
 * the listed menu items and toolbar buttons trigger those same actions, so an item and its button
 * run the same command. carryOut sends commands that carry a single operation to the single-mode
 * window and the rest to the task list panel, other windows or the main window. Single and
 * advanced mode refuse to open while the task list is empty.
 */
#include "gui/app/MainCommandWiring.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "core/platform/DesktopOpen.h"
#include "core/platform/UserGuide.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/app/AboutForm.h"
#include "gui/app/MainWindow.h"
#include "gui/app/PreviewPanel.h"
#include "gui/app/TaskList.h"
#include "gui/app/TaskListPanel.h"
#include "gui/app/UndoLastRunCommand.h"
#include "gui/common/DialogService.h"
#include "gui/common/ProgramIcons.h"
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
    button->setIcon(ProgramIcon(QLatin1String(icon)));
    button->setIconSize(QSize(32, 32));
    // 39 pixels square around the 32-pixel icon.
    button->setFixedSize(39, 39);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

// The auto parameters let the slot be a member pointer or a lambda, with any receiver type.
QAction* Item(QMenu* menu, const QString& caption, auto* receiver, auto slot) {
    QAction* action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}

}  // namespace

MainCommandWiring::MainCommandWiring(MainWindow& window, TaskListPanel& tasks, PreviewPanel& preview)
    : QObject(&window), window_(window), tasks_(tasks), preview_(preview) {
    buildMenus();
    buildToolbar();
    buildThumbnailPopup();
}

void MainCommandWiring::buildActions() {
    for (const MainCommandEntry& entry : MainCommands()) {
        auto* action = new QAction(QString::fromUtf8(entry.caption), &window_);
        // Commands with a hint leave the action unnamed; their object name goes to the toolbar
        // button that ToolButton creates for them.
        if (!entry.hint && entry.objectName) action->setObjectName(QLatin1String(entry.objectName));
        // A platform standard shortcut wins over a fixed key combination; an entry with neither
        // gets no shortcut.
        if (entry.standardShortcut != QKeySequence::UnknownKey)
            action->setShortcut(entry.standardShortcut);
        else if (entry.shortcut != QKeyCombination())
            action->setShortcut(QKeySequence(entry.shortcut));
        // The command is captured by value, so each action runs its own command.
        connect(action, &QAction::triggered, this, [this, command = entry.command] { carryOut(command); });
        // Keyed by command: a command listed twice keeps only its last action in the map.
        actions_[entry.command] = action;
    }
}

void MainCommandWiring::carryOut(MainCommand command) {
    // An entry that carries an operation never reaches the switch.
    if (const std::optional<SingleOperation> operation = MainCommandOf(command).operation) {
        openSingleMode(*operation);
        return;
    }
    switch (command) {
        case MainCommand::AddFiles:
            tasks_.addFiles();
            break;
        case MainCommand::AddFolder:
            tasks_.addFolder();
            break;
        case MainCommand::AddFolderTree:
            tasks_.addFolderTree();
            break;
        case MainCommand::Exit:
            window_.close();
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
        // Any other command does nothing here.
        default:
            break;
    }
}

void MainCommandWiring::buildMenus() {
    buildActions();
    const auto place = [this](QMenu* menu, std::initializer_list<MainCommand> commands) {
        // at throws for a command buildActions did not make, instead of adding a null action.
        for (const MainCommand command : commands) menu->addAction(actions_.at(command));
    };
    QMenu* file = window_.menuBar()->addMenu(QStringLiteral("&File"));
    place(file, {MainCommand::AddFiles, MainCommand::AddFolder, MainCommand::AddFolderTree});
    file->addSeparator();
    place(file, {MainCommand::Exit});

    QMenu* action = window_.menuBar()->addMenu(QStringLiteral("&Action"));
    place(action, {MainCommand::Convert, MainCommand::Resize, MainCommand::Rotate, MainCommand::Rename,
                   MainCommand::DateTime, MainCommand::Watermark});
    action->addSeparator();
    place(action, {MainCommand::Advanced});
    action->addSeparator();
    // After an undo, the task list follows the files the undo renamed.
    AddUndoLastRunItem(action, &window_,
                       [this](const batch::UndoReport& report) { tasks_.taskList()->followUndoneRenames(report); });

    QMenu* tools = window_.menuBar()->addMenu(QStringLiteral("&Tools"));
    place(tools, {MainCommand::Pack, MainCommand::Unpack});
    tools->addSeparator();
    QMenu* wallpaper = tools->addMenu(QStringLiteral("Set as &Wallpaper"));
    wallpaper->setObjectName(QStringLiteral("cmiWallpaper"));
    wallpaperMenu_ = new QMenu(&window_);
    wallpaperMenu_->setObjectName(QStringLiteral("ppmWallpaper"));
    // The same three styles fill both the Tools submenu and the popup that the toolbar's wallpaper
    // button opens.
    for (QMenu* menu : {wallpaper, wallpaperMenu_}) {
        Item(menu, QStringLiteral("&Centered"), this,
             [this]() { preview_.setWallpaper(platform::WallpaperStyle::Centered); });
        Item(menu, QStringLiteral("&Tiled"), this,
             [this]() { preview_.setWallpaper(platform::WallpaperStyle::Tiled); });
        Item(menu, QStringLiteral("&Stretched"), this,
             [this]() { preview_.setWallpaper(platform::WallpaperStyle::Stretched); });
    }

    // Options sits on the menu bar itself as a command, with no menu under it.
    window_.menuBar()->addAction(actions_.at(MainCommand::Options));

    QMenu* help = window_.menuBar()->addMenu(QStringLiteral("&Help"));
    place(help, {MainCommand::Help});
    help->addSeparator();
    place(help, {MainCommand::About});
}

void MainCommandWiring::buildToolbar() {
    QToolBar* toolBar = window_.addToolBar(QStringLiteral("Main"));
    toolBar->setObjectName(QStringLiteral("tlbMain"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setFixedHeight(43);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);

    // A button triggers its command's action, the one its menu item triggers.
    const auto place = [this, toolBar](std::initializer_list<MainCommand> commands) {
        for (const MainCommand command : commands) {
            const MainCommandEntry& entry = MainCommandOf(command);
            QToolButton* button = ToolButton(toolBar, entry.objectName, QString::fromUtf8(entry.hint), entry.icon);
            connect(button, &QToolButton::clicked, actions_.at(command), &QAction::trigger);
        }
    };
    place({MainCommand::AddFiles, MainCommand::AddFolder});
    toolBar->addSeparator();
    place({MainCommand::Convert, MainCommand::Resize, MainCommand::Rotate, MainCommand::Rename, MainCommand::DateTime,
           MainCommand::Watermark});
    toolBar->addSeparator();
    place({MainCommand::Advanced});
    toolBar->addSeparator();
    place({MainCommand::Pack, MainCommand::Unpack});
    QToolButton* wallpaper = ToolButton(toolBar, "btnWallpaper", QStringLiteral("Set Wallpaper"), "wallpaper");
    wallpaper->setFixedSize(53, 39);
    // The wallpaper button has no command of its own; it only opens wallpaperMenu_, so buildMenus
    // must have made that menu before this runs.
    wallpaper->setMenu(wallpaperMenu_);
    wallpaper->setPopupMode(QToolButton::InstantPopup);
    toolBar->addSeparator();
    place({MainCommand::Options, MainCommand::About, MainCommand::Help});
}

void MainCommandWiring::buildThumbnailPopup() {
    thumbnailPopup_ = new QMenu(&window_);
    thumbnailPopup_->setObjectName(QStringLiteral("ppmThumb"));
    // The popup's items call the main window's and the panel's slots directly, not through
    // actions_.
    Item(thumbnailPopup_, QStringLiteral("&Open"), &window_, &MainWindow::cmiOpenClick)->setObjectName("cmiOpen");
    thumbnailPopup_->addSeparator();
    Item(thumbnailPopup_, QStringLiteral("&Select All"), &window_, &MainWindow::cmiSelectClick)
        ->setObjectName("cmiSelect");
    Item(thumbnailPopup_, QStringLiteral("&Deselect All"), &window_, &MainWindow::cmiDeselectClick)
        ->setObjectName("cmiDeselect");
    thumbnailPopup_->addSeparator();
    Item(thumbnailPopup_, QStringLiteral("Add to &Task List"), &window_, &MainWindow::cmiAddClick)
        ->setObjectName("cmiAdd");
    Item(thumbnailPopup_, QStringLiteral("Add S&elected File to Task List"), &tasks_, &TaskListPanel::addSelected)
        ->setObjectName("cmiAddSelect");
    Item(thumbnailPopup_, QStringLiteral("Add &All to Task List"), &tasks_, &TaskListPanel::addAll)
        ->setObjectName("cmiAddAll");
    // ppmThumbPopup runs each time before the popup shows.
    connect(thumbnailPopup_, &QMenu::aboutToShow, &window_, &MainWindow::ppmThumbPopup);
}

// True, after telling the user, when the task list has nothing to work on.
bool MainCommandWiring::refuseEmptyTaskList() {
    if (tasks_.taskList()->entryCount() > 0) return false;
    Dialogs().information(&window_, kEmptyTaskList, QStringLiteral("Information"));
    return true;
}

void MainCommandWiring::openSingleMode(SingleOperation operation) {
    if (refuseEmptyTaskList()) return;
    // The request signal goes out before the window is opened.
    emit window_.singleModeRequested(operation);
    // The task list is read through the callback whenever the window asks, not once here, and the
    // panel is handed the window to follow its runs.
    tasks_.followRunsOf(&SingleModeWindow::open(
        &window_, window_.outputOptions(), [this] { return tasks_.taskList()->fullPaths(); }, operation));
}

void MainCommandWiring::openAdvancedMode() {
    if (refuseEmptyTaskList()) return;
    emit window_.advancedModeRequested();
    tasks_.followRunsOf(&AdvancedModeWindow::open(
        &window_, [this] { return tasks_.taskList()->fullPaths(); }, window_.outputOptions()));
}

// Packing and unpacking do not use the task list, so they skip the empty check.
void MainCommandWiring::openPackWindow() { OpenPackageWindow(&window_, PackagePage::Pack); }

void MainCommandWiring::openUnpackWindow() { OpenPackageWindow(&window_, PackagePage::Unpack); }

// The dialog belongs to the main window; show, raise and activate bring it to the front, also when
// it is already open.
void MainCommandWiring::showOptions() {
    window_.optionsDialog()->show();
    window_.optionsDialog()->raise();
    window_.optionsDialog()->activateWindow();
}

void MainCommandWiring::showAbout() {
    // Made on the first call as a child of the main window; later calls show the same dialog
    // again.
    if (!about_) {
        about_ = new AboutForm(window_.productName(), window_.versionText(), &window_);
        // Shown without a modal loop, yet the main window takes no input while it is open.
        about_->setWindowModality(Qt::WindowModal);
    }
    about_->show();
    about_->raise();
}

void MainCommandWiring::showUserGuide() {
    const QString guide = platform::FindUserGuide();
    // When no guide is found, the message lists every candidate path, one per line.
    if (guide.isEmpty()) {
        Dialogs().information(&window_,
                              QStringLiteral("The user guide was not found. Tolvane looked for it here:\n%1")
                                  .arg(platform::UserGuideCandidates().join(QLatin1Char('\n'))),
                              QStringLiteral("Information"));
        return;
    }
    openWithDesktop(guide);
}

void MainCommandWiring::openWithDesktop(const QString& fullPath) {
    // A failure to open comes back as a message, shown as information.
    platform::OpenWithDesktop(fullPath, &window_, [this](const QString& message) {
        Dialogs().information(&window_, message, QStringLiteral("Information"));
    });
}

}  // namespace tolvane::gui
