#pragma once
// The single-mode window: one operation's settings page with the output settings below
// it; Apply switches to the progress layout and runs the operation over the task list on
// a worker thread; Check shows there what Apply would do, from the same plan, and runs
// nothing. Created once and kept, so its controls keep their values between
// openings; while it is shown the main window takes no input.

#include <QWidget>
#include <functional>
#include <optional>

#include "core/batch/PlanRun.h"
#include "gui/common/BatchRunner.h"
#include "gui/common/DialogRunQuestions.h"
#include "gui/single/SingleOperation.h"

namespace tolvane::settings {
class OutputOptions;
}

namespace tolvane::gui {

class ConvertPage;
class DateTimePage;
class OperationPage;
class OutputPanel;
class ProgressPanel;
class RenamePage;
class ResizePage;
class RotatePage;
class WatermarkPage;

class SingleModeWindow : public QWidget {
    Q_OBJECT

public:
    // `options` is the program's output options store; `taskFiles` gives the task list's
    // full paths, in order. Both must outlive the window.
    SingleModeWindow(QWidget* mainWindow, settings::OutputOptions& options, std::function<QStringList()> taskFiles);
    ~SingleModeWindow() override;

    // The window of `mainWindow`, created on first use, opened for `operation`.
    static SingleModeWindow& open(QWidget* mainWindow, settings::OutputOptions& options,
                                  std::function<QStringList()> taskFiles, SingleOperation operation);

    // Shows the page of `operation` with the output settings (none for Rename), sized,
    // centred over the main window.
    void openFor(SingleOperation operation);
    SingleOperation operation() const { return operation_; }

    bool isRunning() const { return runner_->isRunning(); }
    ProgressPanel* progress() const { return progress_; }
    OperationPage* page(SingleOperation operation) const { return pages_[static_cast<int>(operation)]; }

    // Apply of the output panel and of the Rename page.
    void apply();
    void applyRename();
    // Check of either: the plan of the run in the progress list.
    void check();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void loadSettings();
    // False (after saying why) when the settings file refused the write.
    bool saveSettings();
    void showSettingsLayout();
    void showProgressLayout();
    void beginRun(const QStringList& files);
    // The run the controls describe, for Apply and Check alike; nothing (after saying why)
    // when the output settings are refused. A dry run creates no output folder.
    std::optional<batch::RunPlan> planFromControls(bool dryRun);
    // The operation the shown page describes, with its parameters (not for Rename).
    batch::RunOperation operationFromControls() const;
    batch::RenamePlan renamePlanFromControls() const;
    void centreOverMainWindow();
    QString firstTaskFile() const;

    QWidget* mainWindow_;
    settings::OutputOptions& options_;
    std::function<QStringList()> taskFiles_;
    DialogRunQuestions questions_;
    SingleOperation operation_ = SingleOperation::Convert;
    OperationPage* pages_[kSingleOperationCount] = {};
    ConvertPage* convert_ = nullptr;
    ResizePage* resize_ = nullptr;
    RotatePage* rotate_ = nullptr;
    RenamePage* rename_ = nullptr;
    DateTimePage* dateTime_ = nullptr;
    WatermarkPage* watermark_ = nullptr;
    OutputPanel* output_ = nullptr;
    ProgressPanel* progress_ = nullptr;
    BatchRunner* runner_ = nullptr;
};

}  // namespace tolvane::gui
