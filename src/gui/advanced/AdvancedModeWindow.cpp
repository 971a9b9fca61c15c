/*
 * A single window over the main window that shows a settings page or a progress page, one at a
 * time, at a fixed size. open reuses the existing instance, and openWindow resets the settings
 * page and preview only when no run is going. Apply saves the settings, plans the run from the
 * controls, wraps the plan in the stored safety options and hands it to the BatchRunner; Check
 * plans a dry run and shows its forecast. The preview sends the first task file through the run's
 * own pipeline and keeps the result of the fixed steps in a shared cache, so a later render can
 * skip them.
 */
#include "gui/advanced/AdvancedModeWindow.h"

#include <QCloseEvent>
#include <algorithm>
#include <mutex>

#include "core/batch/FolderTree.h"
#include "core/batch/PlanRun.h"
#include "core/batch/RunForecast.h"
#include "core/batch/RunSafety.h"
#include "core/common/Error.h"
#include "core/settings/OutputOptions.h"
#include "core/settings/PhotoSettings.h"
#include "core/settings/Preferences.h"
#include "gui/advanced/AdvancedSettingsPage.h"
#include "gui/common/AccessKeys.h"
#include "gui/common/Accessibility.h"
#include "gui/common/DialogService.h"
#include "gui/common/OutputPanel.h"
#include "gui/common/PhotoOptionsPanel.h"
#include "gui/common/PreviewGroup.h"
#include "gui/common/PreviewRenderer.h"
#include "gui/common/ProgressPanel.h"
#include "gui/common/WindowKeys.h"
#include "gui/common/WindowOwner.h"
#include "gui/single/WatermarkPage.h"

namespace tolvane::gui {

namespace {

// Outer sizes of the two pages, less the 33-pixel title bar, which the window system draws
// outside the window's own area.
constexpr int kFrameHeight = 33;
// Settings page: 567 - 33 = 534 pixels high.
constexpr QSize kSettingsSize(842, 567 - kFrameHeight);
// Progress page: 343 - 33 = 310 pixels high.
constexpr QSize kProgressSize(399, 343 - kFrameHeight);
// The widest settings page a 1024-pixel screen shows whole, the window's side borders counted.
constexpr int kMostSettingsWidth = 1016;

}  // namespace

AdvancedModeWindow::AdvancedModeWindow(QWidget* mainWindow, std::function<QStringList()> taskFiles,
                                       settings::OutputOptions& options)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      taskFiles_(std::move(taskFiles)),
      options_(options),
      questions_(this, mainWindow, options),
      fixedStepsCache_(std::make_shared<FixedStepsCache>()) {
    setObjectName(QStringLiteral("AdvancedModeWindow"));
    setWindowTitle(QStringLiteral("Advanced Mode"));
    // Shown without a modal loop, yet the main window takes no input while it is open.
    setWindowModality(Qt::WindowModal);
    KeepAboveOwner(this, mainWindow);
    // With a main window, this window takes the main window's font.
    if (mainWindow_) setFont(mainWindow_->font());

    settings_ = new AdvancedSettingsPage(this);
    progress_ = new ProgressPanel(this);
    progress_->move(0, 0);
    progress_->hide();
    // The runner is given questions_, which was built with this window, the main window and the
    // options.
    runner_ = new BatchRunner(questions_, this);

    OutputPanel* output = settings_->output();
    connect(output, &OutputPanel::applyClicked, this, &AdvancedModeWindow::apply);
    // Cancel closes the window, and closeEvent stops any run that is going.
    connect(output, &OutputPanel::cancelClicked, this, &QWidget::close);
    connect(output, &OutputPanel::checkClicked, this, &AdvancedModeWindow::check);
    connect(progress_, &ProgressPanel::backClicked, this, &AdvancedModeWindow::showSettingsPage);
    // Apply on the progress page runs again with the settings page's current values.
    connect(progress_, &ProgressPanel::applyClicked, this, &AdvancedModeWindow::apply);
    ConnectRunToProgress(this, runner_, progress_);

    PreviewGroup* preview = settings_->preview();
    connect(settings_, &AdvancedSettingsPage::previewOutOfDate, this, &AdvancedModeWindow::refreshPreview);
    connect(preview, &PreviewGroup::tickedOn, this, &AdvancedModeWindow::refreshPreview);
    // A successful render clears the last error, so the same error is shown again if it comes back
    // later.
    connect(preview->renderer(), &PreviewRenderer::rendered, this, [this] { lastPreviewError_.clear(); });
    connect(preview->renderer(), &PreviewRenderer::failed, this, &AdvancedModeWindow::showPreviewError);

    loadSettings();

    GiveAccessKeys(this, {settings_, progress_});  // shown one at a time
    PrepareForScreenReaders(this);
    GiveDialogKeys(this);
}

AdvancedModeWindow::~AdvancedModeWindow() = default;

AdvancedModeWindow& AdvancedModeWindow::open(QWidget* mainWindow, std::function<QStringList()> taskFiles,
                                             settings::OutputOptions& options) {
    // Only a direct child of the main window is found; when one exists, the taskFiles and options
    // passed here are not used, and it keeps those it was created with.
    auto* window = mainWindow->findChild<AdvancedModeWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) window = new AdvancedModeWindow(mainWindow, std::move(taskFiles), options);
    window->openWindow();
    return *window;
}

QString AdvancedModeWindow::firstTaskFile() const {
    // Empty when there is no callback or the list is empty, because value(0) of an empty list is
    // an empty string.
    const QStringList files = taskFiles_ ? taskFiles_() : QStringList();
    return files.value(0);
}

// Once per program run: the output options from the store, then the operation parameters
// from the settings file. The date and time fields already hold today and now.
void AdvancedModeWindow::loadSettings() {
    const settings::BatchOutputDefaults defaults = options_.batchDefaults();
    settings_->output()->setOptions({defaults.outputFolder, defaults.overwritePolicy, defaults.collisionPattern});
    settings_->preview()->setTicked(defaults.autoPreview);
    settings_->watermark()->setWatermarkFile(defaults.watermark);
    // The operation parameters come from the settings file, read through a temporary IniFile.
    settings_->loadPreferences(settings::LoadAdvancedPreferences(settings::IniFile(options_.settingsFilePath())));
}

bool AdvancedModeWindow::saveSettings() {
    try {
        const OutputPanelValues output = settings_->output()->options();
        // The batch defaults are stored and saved first; if a later step throws, what was written
        // before it stays written.
        options_.setBatchDefaults({output.folder, output.policy, output.collisionPattern,
                                   settings_->watermark()->watermarkFile(), settings_->preview()->isTicked()});
        options_.save();
        settings::OperationPreferences preferences;
        settings_->storePreferences(preferences);
        settings::IniFile file(options_.settingsFilePath());
        settings::SaveAdvancedPreferences(file, preferences);
        settings_->quality()->save(options_.settingsFilePath());
    } catch (const Error& e) {
        // Any Error from these steps is shown and makes saveSettings return false, and apply then
        // starts nothing.
        Dialogs().error(this, e.message());
        return false;
    }
    return true;
}

void AdvancedModeWindow::openWindow() {
    // While a run is going, the window keeps its page and preview and is only brought to the
    // front.
    if (!isRunning()) {
        settings_->untickAll();
        // The output quality is the Options dialog's too: show what is stored now.
        settings_->quality()->load(options_.settingsFilePath());
        // The first file as it is, whether or not "Preview" is ticked.
        if (const QString file = firstTaskFile(); !file.isEmpty()) settings_->preview()->render(file, {});
        showSettingsPage();
    }
    centreOverMainWindow();
    show();
    raise();
    activateWindow();
}

void AdvancedModeWindow::showSettingsPage() {
    progress_->hide();
    // The base size, grown where the fields need more room, but no wider than a 1024-pixel
    // screen while every field still gets the least room it needs.
    QSize size = kSettingsSize.expandedTo(settings_->sizeHint());
    // For example, a size hint 1200 wide with a minimum of 900 gives min(1200, 1016) = 1016; a
    // minimum of 1100 wins over the cap and gives 1100.
    size.setWidth(std::max(std::min(size.width(), kMostSettingsWidth), settings_->minimumSizeHint().width()));
    settings_->setGeometry(QRect(QPoint(0, 0), size));
    settings_->show();
    // The window takes exactly the page's size, so the user cannot resize it.
    setFixedSize(size);
    centreOverMainWindow();
}

void AdvancedModeWindow::centreOverMainWindow() {
    if (!mainWindow_) return;
    const QRect main = mainWindow_->geometry();
    // A main window at (100, 100), 1000 by 700, with this window 842 by 534, puts this window at
    // (179, 183).
    move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
}

struct AdvancedModeWindow::FixedStepsCache {
    std::mutex mutex;
    qint64 source = 0;  // the decoded file's QImage::cacheKey()
    // The pipeline's fixedKey for the settings that produced `image`.
    QByteArray key;
    QImage image;
};

void AdvancedModeWindow::refreshPreview() {
    PreviewGroup* preview = settings_->preview();
    const QString file = firstTaskFile();
    // Nothing is rendered unless Preview is ticked and there is a first file.
    if (!preview->isTicked() || file.isEmpty()) return;
    // The run's own work on the first file; the format conversion does not change pixels.
    batch::AdvancedPipeline pipeline = batch::MakeAdvancedPipeline(settings_->steps());
    preview->render(file, [cache = fixedStepsCache_, pipeline = std::move(pipeline)](QImage& image) {
        const qint64 source = image.cacheKey();
        bool kept = false;
        {
            // The lock covers only comparing and copying, never the steps themselves.
            const std::lock_guard lock(cache->mutex);
            // A hit needs the same decoded image (its cacheKey) and the same fixed settings; only
            // the watermark then runs again.
            if (cache->source == source && cache->key == pipeline.fixedKey && !cache->image.isNull()) {
                image = cache->image;
                kept = true;
            }
        }
        if (!kept) {
            // The steps run outside the lock; two overlapping renders may both compute them, and
            // the one that stores last wins.
            pipeline.fixedSteps(image);
            const std::lock_guard lock(cache->mutex);
            cache->source = source;
            cache->key = pipeline.fixedKey;
            cache->image = image;
        }
        // The watermark goes on after caching, so the cached image has none and a change to the
        // watermark alone does not run the fixed steps again.
        if (pipeline.watermark) pipeline.watermark(image);
    });
}

void AdvancedModeWindow::showPreviewError(const QString& message) {
    // A repeat of the last message is not shown again until a render succeeds.
    if (message == lastPreviewError_) return;
    lastPreviewError_ = message;
    Dialogs().error(this, message);
}

std::optional<batch::RunPlan> AdvancedModeWindow::planFromControls(bool dryRun) {
    const OutputPanelValues values = settings_->output()->options();
    const QStringList files = taskFiles_ ? taskFiles_() : QStringList();
    const batch::RunOutput output{
        values.folder,
        values.policy,
        values.collisionPattern,
        {options_.defaultOutputExtension(), options_.neverAsk()},
        settings::LoadPhotoOptions(settings::IniFile(options_.settingsFilePath())),
        values.keepFolderStructure ? batch::SubfoldersBelowCommonFolder(files) : QStringList()};
    const batch::AdvancedSteps steps = settings_->steps();
    // Steps that are refused as a whole are reported before anything is planned.
    if (const std::optional<QString> refusal = batch::RefusalOf(steps)) {
        Dialogs().information(this, *refusal, QStringLiteral("Information"));
        return std::nullopt;
    }
    batch::CheckedRun run = batch::PlanRun(steps, files, output, dryRun ? batch::RunMode::DryRun : batch::RunMode::Run);
    if (!run.check.passed()) {
        Dialogs().information(this, run.check.message, QStringLiteral("Information"));
        // The field that failed gets the focus: the collision pattern field for CollisionPattern,
        // the folder field for any other failure.
        if (run.check.failedField == batch::RunCheck::CollisionPattern)
            settings_->output()->focusCollisionPattern();
        else
            settings_->output()->focusFolder();
        return std::nullopt;
    }
    return std::move(run.plan);
}

void AdvancedModeWindow::apply() {
    // A run starts only after the settings are saved; a failed save, or a run already going, stops
    // apply here.
    if (isRunning() || !saveSettings()) return;
    std::optional<batch::RunPlan> plan = planFromControls(false);
    if (!plan) return;
    std::shared_ptr<batch::RunJournal> journal = batch::ApplySafetyOptions(
        *plan, settings::LoadSafetyOptions(settings::IniFile(options_.settingsFilePath())), QStringLiteral("process"));
    // The progress page is shown and given the file list before the runner starts.
    beginRun(plan->sources);
    runner_->start(std::move(*plan), std::move(journal));
}

void AdvancedModeWindow::check() {
    if (isRunning()) return;
    // A dry-run plan: nothing runs, and only the forecast is shown.
    const std::optional<batch::RunPlan> plan = planFromControls(true);
    if (!plan) return;
    showProgressPage();
    progress_->showForecast(plan->sources, batch::ForecastRun(*plan));
}

void AdvancedModeWindow::showProgressPage() {
    settings_->hide();
    progress_->setGeometry(QRect(QPoint(0, 0), kProgressSize));
    progress_->show();
    setFixedSize(kProgressSize);
    centreOverMainWindow();
}

void AdvancedModeWindow::beginRun(const QStringList& files) {
    showProgressPage();
    progress_->beginRun(files);
}

void AdvancedModeWindow::closeEvent(QCloseEvent* event) {
    // A run does not go on in a hidden window: closing stops it like the Stop button.
    runner_->stop();
    QWidget::closeEvent(event);
}

}  // namespace tolvane::gui
