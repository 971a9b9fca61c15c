// The main window's creation: its fields, its controls and their places.

#include "core/imaging/FileNames.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/Version.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainForm.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

// Q_INIT_RESOURCE has to be used outside any namespace, so it sits in this free function. It
// registers the tolvane resource collection so the ":/icons/..." paths below resolve.
static void InitResources() { Q_INIT_RESOURCE(tolvane); }

namespace tolvane::gui {

namespace {

// The starting size in pixels. It is used to size the window, to centre it on the primary screen
// and to split the width between the two panels.
constexpr int kClientWidth = 927;
constexpr int kClientHeight = 589;
// The splitter's first width for the left panel. Less 12 for the frame, it is also the width the
// directory box's title must fit.
constexpr int kLeftPanelWidth = 225;

// The panel widths were chosen for a narrower system font than this platform's; a group
// title that would not fit its box gets a smaller font instead of a clipped end.
void FitGroupTitle(QGroupBox* box, int width) {
    // The title shrinks in 0.5 point steps until it fits or reaches 6 points. For example, an 8
    // point title 230 px wide in a 213 px budget goes to 7.5, then 7, and so on until it measures
    // 213 or less.
    QFont font = box->font();
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(box->title()) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
}

// The button is placed by hand at (left, 6) with size 90×25, with no layout. In the 37 px strip
// this leaves 6 px above and below it. The strip is its parent.
QPushButton* StripButton(QWidget* strip, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, strip);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 6, 90, 25);
    return button;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), builder_(new ThumbnailBuilder(this)) {
    // This must run before setWindowIcon, which reads from the resources.
    InitResources();
    setObjectName(QStringLiteral("TMainForm"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tolvane.png")));
    // 8 point "MS Sans Serif" where installed, else the application's own family at 8 point.
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
        font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    // FormCreate reads FileList_, cmbFormat_, ltvList_, dirlist_ and stbInfo_, all of which
    // buildLayout creates, so it has to come last.
    buildLayout();
    buildMenus();
    buildToolbar();
    buildPopups();
    connectControls();
    FormCreate();

    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window is centred on the available area. With an area centred at (960, 520), the
        // top-left goes to (960−463, 520−294) = (497, 226). Without a primary screen, the window
        // stays where it is.
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
}

// The builder is cancelled here, before the base destructors delete the window's child widgets.
TMainForm::~TMainForm() { builder_->cancel(); }

void TMainForm::FormCreate() {
    programFolder_ = platform::ProgramFolder();
    productName_ = QStringLiteral("Tolvane");
    helpFilePath_ = programFolder_ + QStringLiteral("docs/index.html");
    // The window title is built as "Tolvane V" followed by the version text read from the settings
    // file.
    versionText_ = settings::ReadVersionText(settings::IniFile(platform::SettingsFilePath()));
    setWindowTitle(productName_ + QStringLiteral(" V") + versionText_);
    // The output options are created with this window as parent and loaded at once from the same
    // settings file.
    outputOptions_ = new settings::OutputOptions(platform::SettingsFilePath(), this);
    outputOptions_->load();

    // The file list starts with the masks of the "all supported" filter, which matches the combo's
    // index set in buildLeftPanel.
    FileList_->setMasks(FormatFilterMasks(kAllSupportFilesIndex));
    cmbFormat_->setToolTip(QLatin1String(FormatFilterAt(kAllSupportFilesIndex).caption));
    // -1 means no task row is current.
    ltvList_->setCurrentTaskRow(-1);

    // The tree starts on the user's pictures (or home) folder; nothing is built before the
    // first click in it.
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures location can be empty or missing. In either case the tree starts in the home
    // folder instead.
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    dirlist_->selectFolder(start);
    // This leaves the thumbnail view empty and the file group titled with the selected folder, so
    // the first folder click builds it.
    ClearThumbnails();
    ShowTaskListCount();
}

void TMainForm::buildLayout() {
    menuBar()->setObjectName(QStringLiteral("MenuMain"));
    menuBar()->setFixedHeight(22);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("SeSkinSplitter1"));
    // The 3 px handle width also appears in the right panel's share below.
    splitter->setHandleWidth(3);
    // Neither panel can be dragged to zero width. The left panel stops at its minimum of 150.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildLeftPanel());
    splitter->addWidget(buildRightPanel());
    // Extra window width goes only to the right panel, so the left panel keeps its width when the
    // window is resized.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The right panel's share is 927 − 225 − 3 = 699, which fills the client width after the
    // handle.
    splitter->setSizes({kLeftPanelWidth, kClientWidth - kLeftPanelWidth - 3});
    setCentralWidget(splitter);

    stbInfo_ = new StatusPanels(this);
    setStatusBar(stbInfo_);

    // The two view buttons sit on the window itself, over the right panel's top corner.
    btnThumb_ = new QToolButton(this);
    btnThumb_->setObjectName(QStringLiteral("btnThumb"));
    btnThumb_->setToolTip(QStringLiteral("Thumbnails"));
    btnThumb_->setIcon(QIcon(QStringLiteral(":/icons/thumbnails.png")));
    btnDetail_ = new QToolButton(this);
    btnDetail_->setObjectName(QStringLiteral("btnDetail"));
    btnDetail_->setToolTip(QStringLiteral("Detail"));
    btnDetail_->setIcon(QIcon(QStringLiteral(":/icons/details.png")));
    for (QToolButton* button : {btnThumb_, btnDetail_}) {
        button->setFixedSize(23, 20);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
    }
    // The thumbnail view is active at start-up.
    btnThumb_->setEnabled(false);
    btnDetail_->setEnabled(true);
}

QWidget* TMainForm::buildLeftPanel() {
    auto* panLeft = new QWidget;
    panLeft->setObjectName(QStringLiteral("panLeft"));
    panLeft->setMinimumWidth(150);
    auto* layout = new QVBoxLayout(panLeft);
    layout->setContentsMargins(2, 0, 0, 2);
    layout->setSpacing(0);

    // The trailing space belongs to the caption that FitGroupTitle measures.
    gpbDir_ = new QGroupBox(QStringLiteral("Directory (Drag to add folder to Task List) "));
    gpbDir_->setObjectName(QStringLiteral("gpbDir"));
    auto* dirLayout = new QVBoxLayout(gpbDir_);
    dirLayout->setContentsMargins(4, 4, 4, 4);
    dirlist_ = new FolderTree;
    dirLayout->addWidget(dirlist_);
    layout->addWidget(gpbDir_, 1);
    // The title budget is 225 − 12 = 213 px. FitGroupTitle changes the box's font, which its
    // children would inherit.
    FitGroupTitle(gpbDir_, kLeftPanelWidth - 12);
    // The tree gets the application font back, so only the group title carries the shrunken font.
    dirlist_->setFont(QApplication::font());

    auto* panFormat = new QWidget;
    panFormat->setObjectName(QStringLiteral("panFormat"));
    panFormat->setFixedHeight(42);
    auto* formatLayout = new QHBoxLayout(panFormat);
    formatLayout->setContentsMargins(6, 0, 6, 0);
    auto* label = new QLabel(QStringLiteral("Format:"));
    label->setObjectName(QStringLiteral("labFormat"));
    cmbFormat_ = new QComboBox;
    cmbFormat_->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat_->setEditable(false);
    cmbFormat_->setMaxVisibleItems(8);
    // The combo's width comes from 10 characters rather than from its longest caption, so long
    // filter captions do not widen the left panel. The full caption is shown as the tooltip.
    cmbFormat_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFormat_->setMinimumContentsLength(10);
    for (int i = 0; i < kFormatFilterCount; ++i)
        cmbFormat_->addItem(QLatin1String(FormatFilterAt(i).caption));
    cmbFormat_->setCurrentIndex(kAllSupportFilesIndex);
    formatLayout->addWidget(label);
    formatLayout->addWidget(cmbFormat_, 1);
    layout->addWidget(panFormat);

    gpbPreview_ = new QGroupBox(QStringLiteral("Preview"));
    gpbPreview_->setObjectName(QStringLiteral("gpbPreview"));
    // There is no layout inside the box. The preview is placed at (8, 16) with size 201×161, which
    // ends at y = 177 inside the fixed 189 px box.
    gpbPreview_->setFixedHeight(189);
    ImageEn1_ = new PreviewImage(gpbPreview_);
    ImageEn1_->setGeometry(8, 16, 201, 161);
    layout->addWidget(gpbPreview_);
    return panLeft;
}

QWidget* TMainForm::buildRightPanel() {
    auto* panRight = new QWidget;
    panRight->setObjectName(QStringLiteral("panRight"));
    auto* layout = new QVBoxLayout(panRight);
    layout->setContentsMargins(0, 0, 2, 2);
    layout->setSpacing(0);

    // The group has no title yet. ClearThumbnails and folder clicks set it to the caption for the
    // selected folder.
    gpbFile_ = new QGroupBox;
    gpbFile_->setObjectName(QStringLiteral("gpbFile"));
    gpbFile_->setFixedHeight(202);
    auto* fileLayout = new QVBoxLayout(gpbFile_);
    fileLayout->setContentsMargins(4, 4, 4, 4);
    FileList_ = new FileListView;
    scbList_ = new ThumbnailView;
    fileLayout->addWidget(FileList_);
    fileLayout->addWidget(scbList_);
    // Both views share one box. Only the thumbnail view shows at start.
    FileList_->hide();
    layout->addWidget(gpbFile_);

    auto* panList = new QWidget;
    panList->setObjectName(QStringLiteral("panList"));
    auto* listLayout = new QVBoxLayout(panList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("panExplorerClient"));
    strip->setFixedHeight(37);
    // The buttons are placed by x position, each 90 px wide: 9–99 and 114–204 for adding, 259–349
    // and 358–448 for moving, and 492–582 and 590–680 for removing and clearing.
    StripButton(strip, "btnAdd", QStringLiteral("&Add Selected"), 9);
    StripButton(strip, "btnAddAll", QStringLiteral("Add A&ll"), 114);
    StripButton(strip, "btnUp", QStringLiteral("&Up"), 259);
    StripButton(strip, "btnDown", QStringLiteral("&Down"), 358);
    StripButton(strip, "btnRemove", QStringLiteral("&Remove"), 492);
    StripButton(strip, "btnClear", QStringLiteral("&Clear"), 590);
    listLayout->addWidget(strip);
    ltvList_ = new TaskList;
    listLayout->addWidget(ltvList_, 1);
    // Stretch 1 gives the task list all the extra height, since the file group above has a fixed
    // 202 px.
    layout->addWidget(panList, 1);
    return panRight;
}

void TMainForm::FormResize() {
    // Both buttons keep a fixed distance from the right edge. At width 927 they sit at x = 858 and
    // x = 886, 23 px wide with a 5 px gap between them.
    btnThumb_->move(width() - 69, 60);
    btnDetail_->move(width() - 41, 60);
    // They are raised so they stay above the splitter, which covers the same area of the window.
    btnThumb_->raise();
    btnDetail_->raise();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The base class handles the event first, then the buttons follow the new width.
    FormResize();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // At the first show, the width can differ from the one at construction, so the buttons are
    // placed again.
    FormResize();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // closing_ is set first so that the adding and checking loops, which test it between items,
    // stop.
    closing_ = true;
    builder_->cancel();
    QMainWindow::closeEvent(event);
}

}  // namespace tolvane::gui
