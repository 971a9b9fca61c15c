// The main window's creation: its fields, its controls and their places.

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/imaging/FileNames.h"
#include "core/imaging/ImageFiles.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/UserGuide.h"
#include "core/settings/ImageLimits.h"
#include "core/settings/IniFile.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/Version.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainCommandWiring.h"
#include "gui/app/MainWindow.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/PreviewPanel.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailView.h"
#include "gui/common/Accessibility.h"
#include "gui/common/AccessibleWidgets.h"
#include "gui/common/ProgramIcons.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/settings/SkinEngine.h"

static void InitResources() { Q_INIT_RESOURCE(tolvane); }

namespace tolvane::gui {

namespace {

constexpr int kClientWidth = 927;
constexpr int kClientHeight = 589;
constexpr int kLeftPanelWidth = 225;

// The panel widths were chosen for a narrower system font than this platform's; a group
// title that would not fit its box gets a smaller font instead of a clipped end.
void FitGroupTitle(QGroupBox* box, int width) {
    QFont font = box->font();
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(box->title()) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
}

// Two panes with a 3-pixel handle between them; neither can be squeezed away. Extra room
// goes to the panes by their stretch factors.
QSplitter* Splitter(Qt::Orientation orientation, const char* name, QWidget* first, int firstStretch, QWidget* second,
                    int secondStretch) {
    auto* splitter = new DividerSplitter(orientation);
    splitter->setObjectName(QLatin1String(name));
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(first);
    splitter->addWidget(second);
    splitter->setStretchFactor(0, firstStretch);
    splitter->setStretchFactor(1, secondStretch);
    return splitter;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), builder_(new ThumbnailBuilder(this)) {
    InitResources();
    setObjectName(QStringLiteral("TMainForm"));
    setWindowIcon(ProgramIcon(QStringLiteral("tolvane")));
    // 8 point "MS Sans Serif" where installed, else the application's own family at 8 point.
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    buildLayout();
    commands_ = new MainCommandWiring(*this, *tasks_, *preview_);
    thumbnailMenu_ = commands_->thumbnailPopup();
    connectControls();
    chainTabOrder();
    PrepareForScreenReaders(this);

    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    FormCreate();
    restoreWindowState();
}

MainWindow::~MainWindow() {
    builder_->cancel();
    // The windows are still whole here; once their destruction has begun, restyling them
    // would reach widgets already gone.
    skinEngine_->restorePlainLook();
}

void MainWindow::FormCreate() {
    programFolder_ = platform::ProgramFolder();
    productName_ = QStringLiteral("Tolvane");
    helpFilePath_ = platform::FindUserGuide();
    if (helpFilePath_.isEmpty()) helpFilePath_ = platform::UserGuideCandidates().constFirst();
    const settings::IniFile settingsFile(platform::SettingsFilePath());
    versionText_ = settings::ReadVersionText(settingsFile);
    // Every image the windows read (previews, thumbnails, runs) obeys the stored size limit.
    imaging::SetPixelLimit(settings::LoadImageLimits(settingsFile).pixelLimitOr(imaging::kDefaultPixelLimit));
    setWindowTitle(productName_ + QStringLiteral(" V") + versionText_);
    // The options dialog reads Option.ini into the store and applies the saved skin.
    outputOptions_ = new settings::OutputOptions(platform::SettingsFilePath(), this);
    skinEngine_ = new SkinEngine(this);
    optionsDialog_ = new OptionsDialog(*outputOptions_, *skinEngine_, this);
    connect(optionsDialog_, &OptionsDialog::shownImageReadingChanged, this, &MainWindow::showImagesAgain);

    fileList_->setMasks(FormatFilterMasks(kAllSupportFilesIndex));
    formatFilterBox_->setToolTip(QLatin1String(FormatFilterAt(kAllSupportFilesIndex).caption));
    taskList_->setCurrentTaskRow(-1);

    // The tree starts on the user's pictures (or home) folder; nothing is built before the
    // first click in it.
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(start).isDir()) start = QDir::homePath();
    folderTree_->selectFolder(start);
    ClearThumbnails();
    ShowTaskListCount();
}

void MainWindow::buildLayout() {
    menuBar()->setObjectName(QStringLiteral("MenuMain"));
    menuBar()->setFixedHeight(22);

    // A wider window gives its room to the file views and the task list.
    statusPanels_ = new StatusPanels(this);
    QWidget* left = buildLeftPanel();
    mainSplitter_ = Splitter(Qt::Horizontal, "SeSkinSplitter1", left, 0, buildRightPanel(), 1);
    setCentralWidget(mainSplitter_);
    setStatusBar(statusPanels_);

    // The two view buttons sit on the window itself, over the right panel's top corner. The
    // current view's button looks pressed; both stay reachable from the keyboard.
    thumbnailViewButton_ = new QToolButton(this);
    thumbnailViewButton_->setObjectName(QStringLiteral("btnThumb"));
    thumbnailViewButton_->setToolTip(QStringLiteral("Thumbnails"));
    thumbnailViewButton_->setIcon(ProgramIcon(QStringLiteral("thumbnails")));
    detailViewButton_ = new QToolButton(this);
    detailViewButton_->setObjectName(QStringLiteral("btnDetail"));
    detailViewButton_->setToolTip(QStringLiteral("Detail"));
    detailViewButton_->setIcon(ProgramIcon(QStringLiteral("details")));
    for (QToolButton* button : {thumbnailViewButton_, detailViewButton_}) {
        button->setAccessibleName(button->toolTip());
        button->setFixedSize(23, 20);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    // The thumbnail view is active at start-up.
    thumbnailViewButton_->setChecked(true);
}

QWidget* MainWindow::buildLeftPanel() {
    auto* panLeft = new QWidget;
    panLeft->setObjectName(QStringLiteral("panLeft"));
    panLeft->setMinimumWidth(150);
    auto* layout = new QVBoxLayout(panLeft);
    layout->setContentsMargins(2, 0, 0, 2);
    layout->setSpacing(0);

    // The folder tree with the format filter under it, and the preview: one splitter.
    auto* browse = new QWidget;
    browse->setObjectName(QStringLiteral("panBrowse"));
    auto* browseLayout = new QVBoxLayout(browse);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    browseLayout->setSpacing(0);

    folderGroup_ = new QGroupBox(QStringLiteral("Directory (Drag to add folder to Task List) "));
    folderGroup_->setObjectName(QStringLiteral("gpbDir"));
    auto* dirLayout = new QVBoxLayout(folderGroup_);
    dirLayout->setContentsMargins(4, 4, 4, 4);
    folderTree_ = new FolderTree;
    folderTree_->setAccessibleName(QStringLiteral("Directory"));
    dirLayout->addWidget(folderTree_);
    browseLayout->addWidget(folderGroup_, 1);
    FitGroupTitle(folderGroup_, kLeftPanelWidth - 12);
    folderTree_->setFont(QApplication::font());

    auto* panFormat = new QWidget;
    panFormat->setObjectName(QStringLiteral("panFormat"));
    panFormat->setFixedHeight(42);
    auto* formatLayout = new QHBoxLayout(panFormat);
    formatLayout->setContentsMargins(6, 0, 6, 0);
    auto* label = new QLabel(QStringLiteral("Format:"));
    label->setObjectName(QStringLiteral("labFormat"));
    formatFilterBox_ = new QComboBox;
    formatFilterBox_->setObjectName(QStringLiteral("cmbFormat"));
    formatFilterBox_->setEditable(false);
    formatFilterBox_->setMaxVisibleItems(8);
    formatFilterBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    formatFilterBox_->setMinimumContentsLength(10);
    for (int i = 0; i < kFormatFilterCount; ++i) formatFilterBox_->addItem(QLatin1String(FormatFilterAt(i).caption));
    formatFilterBox_->setCurrentIndex(kAllSupportFilesIndex);
    label->setBuddy(formatFilterBox_);
    formatLayout->addWidget(label);
    formatLayout->addWidget(formatFilterBox_, 1);
    browseLayout->addWidget(panFormat);

    preview_ = new PreviewPanel;
    previewImage_ = preview_->image();

    // A taller window gives its room to the folder tree.
    leftSplitter_ = Splitter(Qt::Vertical, "splLeft", browse, 1, preview_, 0);
    layout->addWidget(leftSplitter_);
    return panLeft;
}

QWidget* MainWindow::buildRightPanel() {
    auto* panRight = new QWidget;
    panRight->setObjectName(QStringLiteral("panRight"));
    auto* layout = new QVBoxLayout(panRight);
    layout->setContentsMargins(0, 0, 2, 2);
    layout->setSpacing(0);

    fileGroup_ = new QGroupBox;
    fileGroup_->setObjectName(QStringLiteral("gpbFile"));
    fileGroup_->setMinimumHeight(90);
    auto* fileLayout = new QVBoxLayout(fileGroup_);
    fileLayout->setContentsMargins(4, 4, 4, 4);
    fileList_ = new FileListView;
    fileList_->setAccessibleName(QStringLiteral("Files"));
    thumbnails_ = new ThumbnailView;
    thumbnails_->setAccessibleName(QStringLiteral("Thumbnails"));
    fileLayout->addWidget(fileList_);
    fileLayout->addWidget(thumbnails_);
    fileList_->hide();

    tasks_ = new TaskListPanel({folderTree_, fileList_, thumbnails_, [this] { return thumbnailViewActive(); }},
                               *statusPanels_, adding_);
    taskList_ = tasks_->taskList();

    // A taller window shows more thumbnails as well as more of the task list.
    rightSplitter_ = Splitter(Qt::Vertical, "splRight", fileGroup_, 1, tasks_, 1);
    layout->addWidget(rightSplitter_);
    return panRight;
}

void MainWindow::connectControls() {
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
    connect(thumbnails_, &ThumbnailView::contextMenuWanted, this,
            [this](const QPoint& at) { thumbnailMenu_->popup(at); });
    connect(thumbnails_, &ThumbnailView::picturesWanted, this,
            [this](const QList<ThumbnailJob>& jobs) { builder_->want(jobs, ThumbnailView::kPictureBox); });
    connect(builder_, &ThumbnailBuilder::resultReady, this, &MainWindow::thumbnailArrived);
    connect(builder_, &ThumbnailBuilder::finished, this, &MainWindow::thumbnailBuildFinished);

    connect(previewImage_, &PreviewImage::imageChanged, this, &MainWindow::previewImageChanged);
    connect(previewImage_, &PreviewImage::loadFailed, this, &MainWindow::previewFailed);
}

void MainWindow::chainTabOrder() {
    // The view buttons come right before the views they switch.
    const auto strip = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    const QWidget* chain[] = {folderTree_,    formatFilterBox_, thumbnailViewButton_, detailViewButton_,
                              fileList_,      thumbnails_,      strip("btnAdd"),      strip("btnAddAll"),
                              strip("btnUp"), strip("btnDown"), strip("btnRemove"),   strip("btnClear"),
                              taskList_};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(chain[i]), const_cast<QWidget*>(chain[i + 1]));
}

void MainWindow::applyPaneSizes() {
    const auto place = [](QSplitter* splitter, int first, int second) {
        const QList<int> sizes = splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total <= 0) return;
        if (first > 0)
            splitter->setSizes({first, std::max(total - first, 1)});
        else if (second > 0)
            splitter->setSizes({std::max(total - second, 1), second});
    };
    place(mainSplitter_, paneSizes_.leftPanelWidth, 0);
    place(leftSplitter_, 0, paneSizes_.previewHeight);
    place(rightSplitter_, paneSizes_.fileViewHeight, 0);
}

void MainWindow::FormResize() {
    // At the file panel's top end, on the right or (right to left) on the left.
    const auto place = [this](QWidget* button, int fromRight) {
        button->move(
            QStyle::visualRect(layoutDirection(), rect(), QRect({width() - fromRight, 60}, button->size())).topLeft());
    };
    place(thumbnailViewButton_, 69);
    place(detailViewButton_, 41);
    thumbnailViewButton_->raise();
    detailViewButton_->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The panes get their sizes once the window has its own, on the first show.
    if (!paneSizesApplied_) {
        paneSizesApplied_ = true;
        applyPaneSizes();
    }
    FormResize();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayCloseNow()) {
        event->ignore();
        return;
    }
    saveWindowState();
    tasks_->stopLoops();
    builder_->cancel();
    QMainWindow::closeEvent(event);
}

}  // namespace tolvane::gui
