#pragma once
// Runs a batch on a worker thread for a window (through the engine's RunController). The
// engine's reports arrive on the window's thread as signals, in list order; its questions
// go to the window's RunQuestions, which answers them on its own thread (with a dialog that
// keeps the window's events flowing). The window's thread never waits for the worker: Stop
// and the destructor stop the run between files, close an open question and count it as
// Cancel; after the destructor nothing reaches the window, and the worker ends on its own.

#include <QObject>
#include <memory>

#include "core/batch/RenameByPattern.h"
#include "core/batch/RunController.h"
#include "core/batch/RunEngine.h"
#include "core/batch/RunJournal.h"

namespace tolvane::gui {

class RunQuestions {
public:
    virtual ~RunQuestions() = default;
    virtual batch::FormatAnswer askOutputFormat(const QString& label) = 0;
    virtual batch::OverwriteAnswer askOverwrite(const QString& outputPath) = 0;
    // The run was stopped while a question is open: close it (its answer will not count).
    virtual void cancelOpenQuestion() = 0;
};

class BatchRunner : public QObject, private batch::RunHost {
    Q_OBJECT

public:
    BatchRunner(RunQuestions& questions, QObject* parent = nullptr);
    ~BatchRunner() override;

    // Starts a run; false when one is going on already (nothing is reported then). With a
    // journal (the one the plan records into), it is saved as the run ends, before the end
    // is reported; a journal that cannot be saved is reported as a failure of no row (-1).
    bool start(batch::RunPlan plan, std::shared_ptr<batch::RunJournal> journal = nullptr);
    bool startRename(batch::RenamePlan plan, std::shared_ptr<batch::RunJournal> journal = nullptr);
    // From start until every report of the run has been delivered.
    bool isRunning() const { return controller_->running(); }

    // The Pause button; returns the state afterwards.
    batch::RunState togglePause() { return controller_->control().togglePause(); }
    // The Stop button, and closing the window: the file in hand is finished, nothing more
    // is started, an open question is closed and counts as Cancel.
    void stop();

signals:
    // A run began over `sources`, in order (the rows of the reports to come); `renames`: each
    // Done row's output is its source under its new name.
    void runStarted(const QStringList& sources, bool renames);
    // Just before a Done row's rowReported: what was done to its file, when worth saying.
    void rowNoteReported(int row, const QString& note);
    void rowReported(int row, tolvane::batch::RowStatus status, const QString& outputPath);
    void progressReported(int finished, int percent);
    void failureReported(int row, const QString& message);
    void finished(const tolvane::batch::RunSummary& summary);

private:
    bool launch(batch::RunController::Run run);

    // RunHost, on this object's thread (forwarded by QueuedRunHost).
    batch::FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override;
    batch::OverwriteAnswer askOverwrite(int row, const QString& outputPath) override;
    void rowNoted(int row, const QString& note) override;
    void rowHandled(int row, batch::RowStatus status, const QString& outputPath) override;
    void progressChanged(int finished, int percent) override;
    void fileFailed(int row, const QString& message) override;
    void runEnded(const batch::RunSummary& summary) override;

    RunQuestions& questions_;
    std::unique_ptr<batch::RunController> controller_;
    bool asking_ = false;
    bool stopRequested_ = false;
};

}  // namespace tolvane::gui
