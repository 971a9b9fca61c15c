#pragma once
// Runs a batch on a worker thread for a window. The engine's reports arrive on the window's
// thread as signals, in list order; its questions go to the window's RunQuestions, which
// answers them on its own thread (with a dialog that keeps the window's events flowing).
// The window's thread never waits for the worker, except in the destructor, where a run
// still going is stopped first and any question it is waiting on counts as Cancel.

#include <QObject>
#include <QPointer>
#include <QThread>

#include "core/batch/RenameByPattern.h"
#include "core/batch/RunEngine.h"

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

    // Starts a run; false when one is going on already.
    bool start(batch::RunPlan plan);
    bool startRename(batch::RenamePlan plan);
    // From start until `finished` has been delivered.
    bool isRunning() const { return running_; }

    // The Pause button; returns the state afterwards.
    batch::RunState togglePause() { return control_.togglePause(); }
    batch::RunState state() const { return control_.state(); }
    // The Stop button, and closing the window: the file in hand is finished, nothing more
    // is started, an open question is closed and counts as Cancel.
    void stop();

signals:
    void rowReported(int row, tolvane::batch::RowStatus status, const QString& outputPath);
    void progressReported(int finished, int percent);
    void failureReported(int row, const QString& message);
    void finished(const tolvane::batch::RunSummary& summary);

private:
    template <class Work>
    bool launch(Work work);

    // RunHost, on this object's thread (forwarded by QueuedRunHost).
    batch::FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override;
    batch::OverwriteAnswer askOverwrite(int row, const QString& outputPath) override;
    void rowHandled(int row, batch::RowStatus status, const QString& outputPath) override;
    void progressChanged(int finished, int percent) override;
    void fileFailed(int row, const QString& message) override;
    void runEnded(const batch::RunSummary& summary) override;

    RunQuestions& questions_;
    batch::RunControl control_;
    QPointer<QThread> thread_;
    bool running_ = false;
    bool asking_ = false;
    bool stopRequested_ = false;
};

}  // namespace tolvane::gui
