// The main window's commands: menu bar, toolbar, popups, and the commands that open the
// other windows.

#include "core/platform/DesktopOpen.h"
#include "core/platform/UserGuide.h"
#include "gui/app/AboutForm.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "gui/app/MainForm.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailView.h"
#include "gui/common/DialogService.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/package/PackageWindow.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/single/SingleModeWindow.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

namespace tolvane::gui {

namespace {

// Shown by both OpenSingleMode and btnAdvancedClick when the task list has no entries.
const QString kEmptyTaskList = QStringLiteral("Please add images to Task List.");

// Makes a flat, 39-pixel square picture button holding a 32-pixel icon from the resource named by
// icon, and appends it to the bar; the caller connects its click.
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

// Appends a menu item and connects its triggered signal to slot on receiver; since the parameter
// is deduced, slot may be a member function or a lambda.
QAction* Item(QMenu* menu, const QString& caption, TMainForm* receiver, auto slot) {
    QAction* action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}

}  // namespace

// Creates the wallpaper popup, so this must run before buildToolbar, which hangs that popup on the
// wallpaper button.
void TMainForm::buildMenus() {
    // Every item has an access key of its own within its menu.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Add Image Files takes the platform's standard Open key; Add Folders uses Ctrl+Shift+O.
    Item(file, QStringLiteral("Add &Image Files"), this, &TMainForm::btnAddFileClick)->setShortcut(QKeySequence::Open);
    Item(file, QStringLiteral("Add &Folders"), this, &TMainForm::btnAddDirClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    file->addSeparator();
    QAction* exit = Item(file, QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("cmiExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
    // Index order must match the SingleOperation values, since OpenSingleMode casts the code
    // straight to that enum.
    const QString singleCaptions[] = {
        QStringLiteral("&Convert Images (Single Mode)"),    QStringLiteral("&Resize Images - Single Mode"),
        QStringLiteral("R&otate Images (Single Mode)"),     QStringLiteral("Re&name Images (Single Mode)"),
        QStringLiteral("Add &Date && Time (Single Mode)"), QStringLiteral("Add &Watermark (Single Mode)")};
    // Each lambda captures its own code by value, so each item passes its index, 0 to 5, to
    // OpenSingleMode.
    for (int code = 0; code < 6; ++code)
        Item(action, singleCaptions[code], this, [this, code]() { OpenSingleMode(code); });
    action->addSeparator();
    Item(action, QStringLiteral("&Advanced Mode"), this, &TMainForm::btnAdvancedClick);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    Item(tools, QStringLiteral("&Pack Images to ORB file"), this, &TMainForm::btnPackClick);
    Item(tools, QStringLiteral("&Unpack ORB file to Images"), this, &TMainForm::btnUnpackClick);
    tools->addSeparator();
    QMenu* wallpaper = tools->addMenu(QStringLiteral("Set as &Wallpaper"));
    wallpaper->setObjectName(QStringLiteral("cmiWallpaper"));
    // ppmWallpaper_ is a separate menu owned by the window, not the Tools submenu; the loop below
    // gives both menus the same three styles.
    ppmWallpaper_ = new QMenu(this);
    ppmWallpaper_->setObjectName(QStringLiteral("ppmWallpaper"));
    for (QMenu* menu : {wallpaper, ppmWallpaper_}) {
        Item(menu, QStringLiteral("&Centered"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Centered); });
        Item(menu, QStringLiteral("&Tiled"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Tiled); });
        Item(menu, QStringLiteral("&Stretched"), this, [this]() { SetWallpaper(platform::WallpaperStyle::Stretched); });
    }

    // Options is an action placed straight on the menu bar, with no drop-down menu.
    QAction* options = menuBar()->addAction(QStringLiteral("&Options"));
    connect(options, &QAction::triggered, this, &TMainForm::btnOptionsClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Item(help, QStringLiteral("&Content"), this, &TMainForm::btnHelpClick)->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    Item(help, QStringLiteral("&About"), this, &TMainForm::btnAboutClick);
}

void TMainForm::buildToolbar() {
    tlbMain_ = addToolBar(QStringLiteral("Main"));
    tlbMain_->setObjectName(QStringLiteral("tlbMain"));
    tlbMain_->setMovable(false);
    tlbMain_->setFloatable(false);
    // 43 pixels leaves room for the 39-pixel buttons.
    tlbMain_->setFixedHeight(43);
    // Blocks the right-click menu through which the user could hide the toolbar.
    tlbMain_->setContextMenuPolicy(Qt::PreventContextMenu);

    connect(ToolButton(tlbMain_, "btnAddFile", QStringLiteral("Add files to Task List"), "add-files"),
            &QToolButton::clicked, this, &TMainForm::btnAddFileClick);
    connect(ToolButton(tlbMain_, "btnAddDir", QStringLiteral("Add directory to Task List"), "add-folder"),
            &QToolButton::clicked, this, &TMainForm::btnAddDirClick);
    tlbMain_->addSeparator();
    // Same order as singleCaptions in buildMenus, so a button and the menu item at the same index
    // pass the same code.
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
        connect(ToolButton(tlbMain_, singles[code].name, QLatin1String(singles[code].hint), singles[code].icon),
                &QToolButton::clicked, this, [this, code]() { OpenSingleMode(code); });
    tlbMain_->addSeparator();
    connect(ToolButton(tlbMain_, "btnAdvanced", QStringLiteral("Advanced Mode"), "advanced"), &QToolButton::clicked,
            this, &TMainForm::btnAdvancedClick);
    tlbMain_->addSeparator();
    connect(ToolButton(tlbMain_, "btnPack", QStringLiteral("Pack images to ORB file"), "pack"), &QToolButton::clicked,
            this, &TMainForm::btnPackClick);
    connect(ToolButton(tlbMain_, "btnUnpack", QStringLiteral("Unpack ORB file to images"), "unpack"),
            &QToolButton::clicked, this, &TMainForm::btnUnpackClick);
    // No click slot is connected here; with InstantPopup, pressing the button opens ppmWallpaper_,
    // which buildMenus must already have created.
    QToolButton* wallpaper = ToolButton(tlbMain_, "btnWallpaper", QStringLiteral("Set Wallpaper"), "wallpaper");
    wallpaper->setFixedSize(53, 39);
    wallpaper->setMenu(ppmWallpaper_);
    wallpaper->setPopupMode(QToolButton::InstantPopup);
    tlbMain_->addSeparator();
    connect(ToolButton(tlbMain_, "btnOptions", QStringLiteral("Options"), "options"), &QToolButton::clicked, this,
            &TMainForm::btnOptionsClick);
    connect(ToolButton(tlbMain_, "btnAbout", QStringLiteral("About"), "about"), &QToolButton::clicked, this,
            &TMainForm::btnAboutClick);
    connect(ToolButton(tlbMain_, "btnHelp", QStringLiteral("Help"), "help"), &QToolButton::clicked, this,
            &TMainForm::btnHelpClick);
}

// Builds the task list's popup and the thumbnail popup; each has a handler on aboutToShow that
// runs just before it opens.
void TMainForm::buildPopups() {
    ppmList_ = new QMenu(this);
    ppmList_->setObjectName(QStringLiteral("ppmList"));
    Item(ppmList_, QStringLiteral("&Add File"), this, &TMainForm::btnAddFileClick)->setObjectName("cmiAddFile");
    Item(ppmList_, QStringLiteral("Add &Folder"), this, &TMainForm::btnAddDirClick)->setObjectName("cmiAddFolder");
    ppmList_->addSeparator();
    cmiUp_ = Item(ppmList_, QStringLiteral("&Up"), this, &TMainForm::btnUpClick);
    cmiDown_ = Item(ppmList_, QStringLiteral("&Down"), this, &TMainForm::btnDownClick);
    ppmList_->addSeparator();
    cmiRemove_ = Item(ppmList_, QStringLiteral("&Remove"), this, &TMainForm::btnRemoveClick);
    cmiClear_ = Item(ppmList_, QStringLiteral("&Clear"), this, &TMainForm::btnClearClick);
    cmiUp_->setObjectName(QStringLiteral("cmiUp"));
    cmiDown_->setObjectName(QStringLiteral("cmiDown"));
    cmiRemove_->setObjectName(QStringLiteral("cmiRemove"));
    cmiClear_->setObjectName(QStringLiteral("cmiClear"));
    connect(ppmList_, &QMenu::aboutToShow, this, &TMainForm::ppmListPopup);
    // Delete removes the selected rows while the task list has the focus; the popup's item
    // shows the key (and answers it while the popup is open).
    cmiRemove_->setShortcut(QKeySequence::Delete);
    cmiRemove_->setShortcutContext(Qt::WidgetShortcut);
    // Bound to ltvList_ with WidgetShortcut, so Delete does nothing here while any other widget
    // has the focus.
    auto* removeKey = new QShortcut(QKeySequence::Delete, ltvList_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(removeKey, &QShortcut::activated, this, &TMainForm::btnRemoveClick);

    ppmThumb_ = new QMenu(this);
    ppmThumb_->setObjectName(QStringLiteral("ppmThumb"));
    Item(ppmThumb_, QStringLiteral("&Open"), this, &TMainForm::cmiOpenClick)->setObjectName("cmiOpen");
    ppmThumb_->addSeparator();
    Item(ppmThumb_, QStringLiteral("&Select All"), this, &TMainForm::cmiSelectClick)->setObjectName("cmiSelect");
    Item(ppmThumb_, QStringLiteral("&Deselect All"), this, &TMainForm::cmiDeselectClick)->setObjectName("cmiDeselect");
    ppmThumb_->addSeparator();
    Item(ppmThumb_, QStringLiteral("Add to &Task List"), this, &TMainForm::cmiAddClick)->setObjectName("cmiAdd");
    Item(ppmThumb_, QStringLiteral("Add S&elected File to Task List"), this, &TMainForm::btnAddClick)
        ->setObjectName("cmiAddSelect");
    Item(ppmThumb_, QStringLiteral("Add &All to Task List"), this, &TMainForm::btnAddAllClick)
        ->setObjectName("cmiAddAll");
    connect(ppmThumb_, &QMenu::aboutToShow, this, &TMainForm::ppmThumbPopup);
}

// Must run after the widgets exist, since the strip's six buttons are found by object name among
// the window's children.
void TMainForm::connectControls() {
    const auto strip = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    connect(strip("btnAdd"), &QPushButton::clicked, this, &TMainForm::btnAddClick);
    connect(strip("btnAddAll"), &QPushButton::clicked, this, &TMainForm::btnAddAllClick);
    connect(strip("btnUp"), &QPushButton::clicked, this, &TMainForm::btnUpClick);
    connect(strip("btnDown"), &QPushButton::clicked, this, &TMainForm::btnDownClick);
    connect(strip("btnRemove"), &QPushButton::clicked, this, &TMainForm::btnRemoveClick);
    connect(strip("btnClear"), &QPushButton::clicked, this, &TMainForm::btnClearClick);

    // The request gives a point in viewport coordinates, so it is mapped to the screen before the
    // popup opens there.
    connect(ltvList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppmList_->popup(ltvList_->viewport()->mapToGlobal(at)); });
    connect(ltvList_, &TaskList::previewRequested, this, &TMainForm::ltvListClick);
    connect(ltvList_, &TaskList::openRequested, this, &TMainForm::openWithDesktop);
    connect(ltvList_, &TaskList::dropReceived, this, &TMainForm::handleDrop);

    connect(btnThumb_, &QToolButton::clicked, this, &TMainForm::btnThumbClick);
    connect(btnDetail_, &QToolButton::clicked, this, &TMainForm::btnDetailClick);
    // Moving the tree's selection only refills the file list; the full folder handling in
    // dirlistMouseUp waits for folderPicked.
    connect(dirlist_, &FolderTree::selectionMoved, FileList_, &FileListView::showFolder);
    connect(dirlist_, &FolderTree::folderPicked, this, &TMainForm::dirlistMouseUp);
    connect(cmbFormat_, &QComboBox::currentIndexChanged, this, &TMainForm::cmbFormatChange);
    // A single click on a file loads it into the preview, whose imageChanged signal then fills the
    // status panels.
    connect(FileList_, &FileListView::fileClicked, this, [this](const QString& path) { ImageEn1_->loadFile(path); });
    connect(FileList_, &FileListView::openRequested, this, &TMainForm::openWithDesktop);

    connect(scbList_, &ThumbnailView::previewRequested, this, [this](const QString& path) { ImageEn1_->loadFile(path); });
    connect(scbList_, &ThumbnailView::openRequested, this, &TMainForm::openWithDesktop);
    // The point is passed straight to popup, which takes screen coordinates.
    connect(scbList_, &ThumbnailView::contextMenuWanted, this, [this](const QPoint& at) { ppmThumb_->popup(at); });
    // Results and the end of a build come back through these two slots, which fill the view and
    // reset the progress bar.
    connect(builder_, &ThumbnailBuilder::resultReady, this, &TMainForm::thumbnailArrived);
    connect(builder_, &ThumbnailBuilder::finished, this, &TMainForm::thumbnailBuildFinished);

    connect(ImageEn1_, &PreviewImage::imageChanged, this, &TMainForm::ImageEn1ImageChange);
    connect(ImageEn1_, &PreviewImage::loadFailed, this, &TMainForm::previewFailed);
}

// Refuses with an information box while the task list is empty. Otherwise it always emits
// singleModeRequested, but opens the window only for a code from 0 to kSingleOperationCount minus
// 1.
void TMainForm::OpenSingleMode(int operationCode) {
    if (ltvList_->entryCount() == 0) {
        Dialogs().information(this, kEmptyTaskList, QStringLiteral("Information"));
        return;
    }
    emit singleModeRequested(operationCode);
    // The window receives a function that reads ltvList_'s full paths, not the paths themselves,
    // plus the output options.
    if (operationCode >= 0 && operationCode < kSingleOperationCount)
        SingleModeWindow::open(this, outputOptions(), [this] { return ltvList_->fullPaths(); },
                               static_cast<SingleOperation>(operationCode));
}

// Same empty-list refusal as OpenSingleMode, then the signal, then the advanced window with the
// same path reader.
void TMainForm::btnAdvancedClick() {
    if (ltvList_->entryCount() == 0) {
        Dialogs().information(this, kEmptyTaskList, QStringLiteral("Information"));
        return;
    }
    emit advancedModeRequested();
    AdvancedModeWindow::open(this, [this] { return ltvList_->fullPaths(); }, outputOptions());
}

// Both tool commands open the package window, each on its own page, and neither checks the task
// list.
void TMainForm::btnPackClick() { OpenPackageWindow(this, PackagePage::Pack); }

void TMainForm::btnUnpackClick() { OpenPackageWindow(this, PackagePage::Unpack); }

void TMainForm::btnOptionsClick() {
    // The one options dialog is reused: show, raise and activate bring it to the front whether or
    // not it was already open.
    optionsDialog_->show();
    optionsDialog_->raise();
    optionsDialog_->activateWindow();
}

void TMainForm::btnAboutClick() {
    // QPointer turns null once the form is destroyed, so a new form is made then; otherwise the
    // existing form is shown and raised again.
    if (!about_) {
        about_ = new AboutForm(productName_, versionText_, this);
        // Shown without a modal loop, yet the main window takes no input while it is open.
        about_->setWindowModality(Qt::WindowModal);
    }
    about_->show();
    about_->raise();
}

void TMainForm::btnHelpClick() {
    // An empty path means no guide was found; the message then lists each candidate location on
    // its own line.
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

void TMainForm::openWithDesktop(const QString& fullPath) {
    // Any message from the platform opener, such as there being no program for the file, is shown
    // in an information box.
    platform::OpenWithDesktop(fullPath, this, [this](const QString& message) {
        Dialogs().information(this, message, QStringLiteral("Information"));
    });
}

}  // namespace tolvane::gui
