/*
 * Shows one operation's settings page, with the output panel below it for every operation but
 * Rename, or shows the progress panel in their place, and turns the controls into a run. Apply
 * first saves the settings. It then builds a plan from the shown page and the output panel,
 * attaches a journal and hands both to the BatchRunner, and switches to the progress layout only
 * when the runner accepts them. Check builds the same plan as a dry run and shows its forecast in
 * the progress layout without starting anything. `operation_`, set by openFor, picks the page, the
 * caption, the journal command and the kind of plan. The window is looked up as a direct child of
 * the main window, so it is reused and its controls keep their values.
 */
#include "gui/single/SingleModeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <algorithm>

#include "core/batch/FolderTree.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/PlanRun.h"
#include "core/batch/RunForecast.h"
#include "core/batch/RunSafety.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/PhotoSettings.h"
#include "core/settings/Preferences.h"
#include "gui/common/AccessKeys.h"
#include "gui/common/Accessibility.h"
#include "gui/common/DialogService.h"
#include "gui/common/FormatQueryDialog.h"
#include "gui/common/OutputPanel.h"
#include "gui/common/PreviewGroup.h"
#include "gui/common/PreviewView.h"
#include "gui/common/ProgressPanel.h"
#include "gui/common/WindowKeys.h"
#include "gui/common/WindowOwner.h"
#include "gui/single/ConvertPage.h"
#include "gui/single/DateTimePage.h"
#include "gui/single/RenamePage.h"
#include "gui/single/ResizePage.h"
#include "gui/single/RotatePage.h"
#include "gui/single/WatermarkPage.h"

namespace tolvane::gui {

namespace {

// The least width of the settings layout, and the exact width of the progress layout.
constexpr int kWidth = 399;
// Outer heights (343 for the progress layout, page + output panel + 33 for the settings)
// include 33 pixels of title bar and borders, which the window system draws outside the
// window's own area.
constexpr int kFrameHeight = 33;
// 343 - 33 gives 310 pixels of inner height, the fixed height of the progress layout.
constexpr int kProgressHeight = 343 - kFrameHeight;
// The output panel's top overlaps the page's last two rows of pixels.
constexpr int kOutputOverlap = 2;

// Names the runs in their journals (as the command line's commands name theirs).
const char* const kJournalCommands[kSingleOperationCount] = {"convert", "resize", "rotate",
                                                             "rename",  "stamp",  "watermark"};

// Indexed by static_cast<int>(operation_), so both this array and kJournalCommands must keep the
// order of the SingleOperation enum.
const QString kCaptions[kSingleOperationCount] = {
    QStringLiteral("Single Mode - Convert"),       QStringLiteral("Single Mode - Resize"),
    QStringLiteral("Single Mode - Rotate"),        QStringLiteral("Single Mode - Rename"),
    QStringLiteral("Single Mode - Add Date Time"), QStringLiteral("Single Mode - Add Watermark"),
};

}  // namespace

// The Qt::Window flag makes this a top-level window that is still a direct child of `mainWindow`,
// which is what open() searches for.
SingleModeWindow::SingleModeWindow(QWidget* mainWindow, settings::OutputOptions& options,
                                   std::function<QStringList()> taskFiles)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      options_(options),
      taskFiles_(std::move(taskFiles)),
      questions_(this, mainWindow, options) {
    setObjectName(QStringLiteral("SingleModeWindow"));
    setWindowTitle(QStringLiteral("Single Mode"));
    // Shown without a modal loop, yet the main window takes no input while it is open.
    setWindowModality(Qt::WindowModal);
    KeepAboveOwner(this, mainWindow);
    if (mainWindow_) setFont(mainWindow_->font());

    // Must run before the connects to `rename_` below and before loadSettings, which both
    // dereference the page pointers.
    buildPages();
    output_ = new OutputPanel(this);
    progress_ = new ProgressPanel(this);
    runner_ = new BatchRunner(questions_, this);

    connect(output_, &OutputPanel::applyClicked, this, &SingleModeWindow::apply);
    // Closing goes through closeEvent, so Cancel also stops a run.
    connect(output_, &OutputPanel::cancelClicked, this, &QWidget::close);
    connect(output_, &OutputPanel::checkClicked, this, &SingleModeWindow::check);
    connect(rename_, &RenamePage::applyClicked, this, &SingleModeWindow::applyRename);
    connect(rename_, &RenamePage::checkClicked, this, &SingleModeWindow::check);
    connect(progress_, &ProgressPanel::backClicked, this, &SingleModeWindow::showSettingsLayout);
    // Apply on the progress panel repeats the last kind of run; Rename needs its own plan type, so
    // it has its own path.
    connect(progress_, &ProgressPanel::applyClicked, this, [this] {
        if (operation_ == SingleOperation::Rename)
            applyRename();
        else
            apply();
    });
    connect(rename_, &RenamePage::cancelClicked, this, &QWidget::close);
    ConnectRunToProgress(this, runner_, progress_);

    // All children start hidden; openFor calls showSettingsLayout, which chooses what is shown.
    for (OperationPage* page : pages_) page->hide();
    output_->hide();
    progress_->hide();
    // Runs after `output_` exists, because it fills the output panel as well as the pages.
    loadSettings();

    // One page at a time, with the output settings below it (but for Rename), or the progress.
    QList<QWidget*> alternatives(std::begin(pages_), std::end(pages_));
    alternatives.append(progress_);
    GiveAccessKeys(this, alternatives);
    PrepareForScreenReaders(this);
    GiveDialogKeys(this);
}

SingleModeWindow::~SingleModeWindow() = default;

// A window that already exists is reused, and the `options` and `taskFiles` of that later call are
// ignored. `mainWindow` is dereferenced, so it must not be null.
SingleModeWindow& SingleModeWindow::open(QWidget* mainWindow, settings::OutputOptions& options,
                                         std::function<QStringList()> taskFiles, SingleOperation operation) {
    auto* window = mainWindow->findChild<SingleModeWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) window = new SingleModeWindow(mainWindow, options, std::move(taskFiles));
    window->openFor(operation);
    return *window;
}

// The order of `pages_` must match SingleOperation (Convert 0 through Watermark 5), because page()
// indexes it by the enum's value.
void SingleModeWindow::buildPages() {
    convert_ = new ConvertPage(this);
    resize_ = new ResizePage(this);
    rotate_ = new RotatePage(this);
    rename_ = new RenamePage(this);
    dateTime_ = new DateTimePage(this);
    watermark_ = new WatermarkPage(this);
    pages_[0] = convert_;
    pages_[1] = resize_;
    pages_[2] = rotate_;
    pages_[3] = rename_;
    pages_[4] = dateTime_;
    pages_[5] = watermark_;
    // The lambdas call the task list each time, so previews use whatever file is first at that
    // moment.
    dateTime_->setFirstFileSource([this] { return firstTaskFile(); });
    watermark_->setFirstFileSource([this] { return firstTaskFile(); });
}

// Gives an empty string when there is no callback or the list is empty, because QStringList::value
// returns a default QString when the index is out of range.
QString SingleModeWindow::firstTaskFile() const {
    const QStringList files = taskFiles_ ? taskFiles_() : QStringList();
    return files.value(0);
}

// The output settings are copied from the program's output options, the operation
// parameters read from their own section of the settings file.
void SingleModeWindow::loadSettings() {
    const settings::BatchOutputDefaults defaults = options_.batchDefaults();
    output_->setOptions({defaults.outputFolder, defaults.overwritePolicy, defaults.collisionPattern});
    // One stored default ticks both previews; saveSettings writes it back from the watermark
    // page's box.
    dateTime_->preview()->setTicked(defaults.autoPreview);
    watermark_->preview()->setTicked(defaults.autoPreview);
    watermark_->setWatermarkFile(defaults.watermark);
    // Read from the settings file on each load; each page takes its own fields from the one
    // structure.
    const settings::OperationPreferences preferences =
        settings::LoadSinglePreferences(settings::IniFile(options_.settingsFilePath()));
    for (OperationPage* page : pages_) page->loadPreferences(preferences);
}

// Writes the output options through `options_` first, then the single-mode preferences into the
// settings file. An Error thrown at either step is shown, and the false return stops apply and
// applyRename.
bool SingleModeWindow::saveSettings() {
    try {
        const OutputPanelValues output = output_->options();
        settings::BatchOutputDefaults defaults;
        defaults.outputFolder = output.folder;
        defaults.overwritePolicy = output.policy;
        defaults.collisionPattern = output.collisionPattern;
        defaults.watermark = watermark_->watermarkFile();
        defaults.autoPreview = watermark_->preview()->isTicked();
        options_.setBatchDefaults(defaults);
        options_.save();
        settings::OperationPreferences preferences;
        for (const OperationPage* page : pages_) page->storePreferences(preferences);
        settings::IniFile file(options_.settingsFilePath());
        settings::SaveSinglePreferences(file, preferences);
    } catch (const Error& e) {
        Dialogs().error(this, e.message());
        return false;
    }
    return true;
}

// While a run is going, the operation and layout are left as they are, so the window reopens on
// the progress list; only the preview fitting, the centring and the raising happen.
void SingleModeWindow::openFor(SingleOperation operation) {
    if (!isRunning()) {
        operation_ = operation;
        showSettingsLayout();
        switch (operation) {
            case SingleOperation::Rename:
                // The Rename page gets only the name, e.g. "/pics/a.bmp" gives "a.bmp"; with an
                // empty task list it gets an empty name.
                rename_->setFirstFileName(QFileInfo(firstTaskFile()).fileName());
                break;
            case SingleOperation::DateTime:
                dateTime_->prepareForOpening();
                break;
            case SingleOperation::Watermark:
                // Forced, so the watermark preview is drawn on opening even when its box is
                // unticked.
                watermark_->refreshPreview(true);
                break;
            default:
                break;
        }
    }
    dateTime_->preview()->view()->fitToBox();
    watermark_->preview()->view()->fitToBox();
    // Centred after showSettingsLayout has fixed the size, so width() and height() are already the
    // new ones.
    centreOverMainWindow();
    show();
    raise();
    activateWindow();
}

void SingleModeWindow::showSettingsLayout() {
    setWindowTitle(kCaptions[static_cast<int>(operation_)]);
    progress_->hide();
    OperationPage* shown = page(operation_);
    for (OperationPage* each : pages_) each->setVisible(each == shown);
    // The base width, grown where a page's fields need more room.
    const bool withOutput = operation_ != SingleOperation::Rename;
    // E.g. a page hint of 420 and an output hint of 380 give 420; for Rename the output panel
    // counts as 0, so a page hint of 350 gives kWidth, 399.
    const int width = std::max({kWidth, shown->sizeHint().width(), withOutput ? output_->sizeHint().width() : 0});
    // QWidget::heightForWidth returns -1 when the height does not depend on the width, and then
    // the page's size hint height is used.
    const int pageHeight = shown->heightForWidth(width) > 0 ? shown->heightForWidth(width) : shown->sizeHint().height();
    shown->setGeometry(0, 0, width, pageHeight);
    if (!withOutput) {
        output_->hide();
        // For Rename the window is exactly the page.
        setFixedSize(width, pageHeight);
        return;
    }
    const int outputHeight = output_->sizeHint().height();
    // E.g. a page 300 high and an output panel 120 high put the panel at y 298 and make the window
    // 418 high.
    output_->setGeometry(0, pageHeight - kOutputOverlap, width, outputHeight);
    output_->show();
    // Raised so that the two overlapping rows show the output panel, not the page.
    output_->raise();
    setFixedSize(width, pageHeight - kOutputOverlap + outputHeight);
}

void SingleModeWindow::centreOverMainWindow() {
    if (!mainWindow_) return;
    const QRect main = mainWindow_->geometry();
    // E.g. a main window at (100, 100), 800 by 600, and this window 400 by 300 give (300, 250).
    move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
}

void SingleModeWindow::showProgressLayout() {
    for (OperationPage* each : pages_) each->hide();
    output_->hide();
    // The progress layout has a fixed size whatever width the settings layout had grown to.
    progress_->setGeometry(0, 0, kWidth, kProgressHeight);
    progress_->show();
    setFixedSize(kWidth, kProgressHeight);
    // Centred again because the size has just changed.
    centreOverMainWindow();
}

void SingleModeWindow::beginRun(const QStringList& files) {
    // Called only after the runner has accepted the plan, so the layout never switches for a run
    // that did not start.
    showProgressLayout();
    progress_->beginRun(files);
}

batch::RunOperation SingleModeWindow::operationFromControls() const {
    switch (operation_) {
        case SingleOperation::Resize:
            return resize_->params();
        case SingleOperation::Rotate:
            return rotate_->step();
        case SingleOperation::DateTime:
            return dateTime_->params();
        case SingleOperation::Watermark:
            return watermark_->watermark();
        default:
            // Covers Convert. Rename also lands here, but planFromControls returns before calling
            // this for Rename.
            return batch::ConvertOperation{convert_->extension()};
    }
}

std::optional<batch::RunPlan> SingleModeWindow::planFromControls(bool dryRun) {
    if (operation_ == SingleOperation::Rename) return std::nullopt;
    const OutputPanelValues options = output_->options();
    // The task list is read once, so the folder structure and the plan come from the same list of
    // files.
    const QStringList files = taskFiles_ ? taskFiles_() : QStringList();
    const batch::RunOutput output{
        options.folder,
        options.policy,
        options.collisionPattern,
        {options_.defaultOutputExtension(), options_.neverAsk()},
        settings::LoadPhotoOptions(settings::IniFile(options_.settingsFilePath())),
        options.keepFolderStructure ? batch::SubfoldersBelowCommonFolder(files) : QStringList()};
    const batch::RunOperation operation = operationFromControls();
    // A refused operation is reported before any planning, and no plan is returned.
    if (const std::optional<QString> refusal = batch::RefusalOf(operation)) {
        Dialogs().information(this, *refusal, QStringLiteral("Information"));
        return std::nullopt;
    }
    batch::CheckedRun run =
        batch::PlanRun(operation, files, output, dryRun ? batch::RunMode::DryRun : batch::RunMode::Run);
    if (!run.check.passed()) {
        Dialogs().information(this, run.check.message, QStringLiteral("Information"));
        // Focus goes to the field that failed, so that the user can correct it at once.
        if (run.check.failedField == batch::RunCheck::CollisionPattern)
            output_->focusCollisionPattern();
        else
            output_->focusFolder();
        return std::nullopt;
    }
    return std::move(run.plan);
}

batch::RenamePlan SingleModeWindow::renamePlanFromControls() const {
    batch::RenamePlan plan;
    plan.sources = taskFiles_ ? taskFiles_() : QStringList();
    // Read for every file, so an edit during the run counts from the next file on; the
    // text is copied here, on the window's thread.
    plan.pattern = [pattern = rename_->pattern()] { return pattern; };
    return plan;
}

void SingleModeWindow::apply() {
    // saveSettings runs before the Rename test, so with Rename the settings are saved but nothing
    // runs here; applyRename handles that case.
    if (isRunning() || !saveSettings() || operation_ == SingleOperation::Rename) return;
    std::optional<batch::RunPlan> plan = planFromControls(false);
    if (!plan) return;
    // The journal's command name comes from kJournalCommands by the operation's index, e.g.
    // Watermark, index 5, gives "watermark".
    std::shared_ptr<batch::RunJournal> journal =
        batch::ApplySafetyOptions(*plan, settings::LoadSafetyOptions(settings::IniFile(options_.settingsFilePath())),
                                  QLatin1String(kJournalCommands[static_cast<int>(operation_)]));
    // Copied before the plan is moved into the runner.
    const QStringList files = plan->sources;
    // The run's reports are queued to this thread, so the rows set up after the start are
    // there before the first report.
    if (runner_->start(std::move(*plan), std::move(journal))) beginRun(files);
}

void SingleModeWindow::applyRename() {
    if (isRunning() || !saveSettings()) return;
    batch::RenamePlan plan = renamePlanFromControls();
    std::shared_ptr<batch::RunJournal> journal = batch::JournalRename(plan);
    const QStringList files = plan.sources;
    // As in apply, the sources are copied before the move, and the layout switches only on a
    // successful start.
    if (runner_->startRename(std::move(plan), std::move(journal))) beginRun(files);
}

// Saves nothing and starts nothing. It forecasts either the rename plan or a dry-run plan and
// lists the forecast in the progress layout, where Back returns to the settings.
void SingleModeWindow::check() {
    if (isRunning()) return;
    batch::RunForecast forecast;
    QStringList files;
    if (operation_ == SingleOperation::Rename) {
        const batch::RenamePlan plan = renamePlanFromControls();
        forecast = batch::ForecastRename(plan);
        files = plan.sources;
    } else {
        // Returns without switching layouts when the plan was refused, since the dialog has
        // already said why.
        const std::optional<batch::RunPlan> plan = planFromControls(true);
        if (!plan) return;
        forecast = batch::ForecastRun(*plan);
        files = plan->sources;
    }
    showProgressLayout();
    progress_->showForecast(files, forecast);
}

void SingleModeWindow::closeEvent(QCloseEvent* event) {
    // A run does not go on in a hidden window: closing stops it like the Stop button.
    runner_->stop();
    QWidget::closeEvent(event);
}

}  // namespace tolvane::gui
