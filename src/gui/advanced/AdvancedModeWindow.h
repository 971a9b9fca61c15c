#pragma once
// The advanced window: any combination of rotate or mirror, crop, resize, canvas, date and
// time, watermark and format conversion in one pass over the task list, with a preview of the
// first file that follows the settings. Created once and kept, so its controls keep their
// values between openings (the operation ticks excepted); while it is shown the main
// window takes no input. Apply switches to the progress page and runs on a worker thread;
// Check shows there what Apply would do, from the same plan, and runs nothing.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "gui/common/BatchRunner.h"
#include "gui/common/DialogRunQuestions.h"

namespace tolvane::settings {
class OutputOptions;
}

namespace tolvane::gui {

class AdvancedSettingsPage;
class ProgressPanel;

class AdvancedModeWindow : public QWidget {
    Q_OBJECT

public:
    // `taskFiles` gives the task list's full paths, in order; `options` is the program's
    // output options store, which outlives the window.
    AdvancedModeWindow(QWidget* mainWindow, std::function<QStringList()> taskFiles, settings::OutputOptions& options);
    ~AdvancedModeWindow() override;

    // The window of `mainWindow`, created (and its settings restored) on first use, opened.
    static AdvancedModeWindow& open(QWidget* mainWindow, std::function<QStringList()> taskFiles,
                                    settings::OutputOptions& options);

    // Settings page with every operation unticked and the first file unprocessed in the
    // preview, sized and centred over the main window.
    void openWindow();

    bool isRunning() const { return runner_->isRunning(); }
    AdvancedSettingsPage* settingsPage() const { return settings_; }
    ProgressPanel* progress() const { return progress_; }

    // The Apply button: store the settings, check, run.
    void apply();
    // The Check button: the plan of the run in the progress list.
    void check();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadSettings();
    // False (after saying why) when the settings file refused the write.
    bool saveSettings();
    void showSettingsPage();
    void showProgressPage();
    void beginRun(const QStringList& files);
    // The run the controls describe, for Apply and Check alike; nothing (after saying why)
    // when the output settings are refused. A dry run creates no output folder.
    std::optional<batch::RunPlan> planFromControls(bool dryRun);
    void centreOverMainWindow();
    QString firstTaskFile() const;
    // Draws the first file with the ticked steps, when "Preview" is ticked.
    void refreshPreview();
    void showPreviewError(const QString& message);

    QWidget* mainWindow_;
    std::function<QStringList()> taskFiles_;
    settings::OutputOptions& options_;
    DialogRunQuestions questions_;
    AdvancedSettingsPage* settings_ = nullptr;
    ProgressPanel* progress_ = nullptr;
    BatchRunner* runner_ = nullptr;
    QString lastPreviewError_;  // said once, not at every keystroke
    // The first file after the steps before the watermark, as the last refresh computed them:
    // a change of the watermark alone (a drag of its slider) only blends again.
    struct FixedStepsCache;
    std::shared_ptr<FixedStepsCache> fixedStepsCache_;
};

}  // namespace tolvane::gui
