#pragma once
// For a window that runs the engine on a worker thread: forwards every host call to the
// thread of `context` (the window), so the window's host only ever runs on its own thread.
// Questions wait for the answer; reports are queued in order and do not hold the run up.

#include "core/batch/RunHost.h"

#include <QObject>
#include <QPointer>

namespace tolvane::batch {

class QueuedRunHost : public RunHost {
public:
    // `target` must outlive the run and live on `context`'s thread.
    QueuedRunHost(QObject* context, RunHost& target) : context_(context), target_(target) {}

    FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override;
    OverwriteAnswer askOverwrite(int row, const QString& outputPath) override;
    void rowHandled(int row, RowStatus status, const QString& outputPath) override;
    void progressChanged(int finished, int percent) override;
    void fileFailed(int row, const QString& message) override;
    void runEnded(const RunSummary& summary) override;

private:
    template <class Call>
    void post(Call call);
    template <class Call>
    void wait(Call call);

    QPointer<QObject> context_;
    RunHost& target_;
};

}  // namespace tolvane::batch
