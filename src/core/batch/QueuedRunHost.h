#pragma once
// For a run off the window's thread: forwards every host call through a ThreadBridge to the
// window's thread, so the window's host only ever runs there, in the order the run made
// them. Reports are queued and do not hold the run up; a question waits for its answer and
// counts as Cancel once the bridge's questions are cancelled. After the bridge detaches no
// call reaches the window's host (RunController.h does all of that for a window).

#include "core/batch/RunHost.h"
#include "core/common/ThreadBridge.h"

namespace tolvane::batch {

class QueuedRunHost : public RunHost {
public:
    // `target` lives on the bridge owner's thread and must stay valid until the bridge
    // detaches.
    QueuedRunHost(ThreadBridge& bridge, RunHost& target) : bridge_(bridge), target_(&target) {}

    FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override;
    OverwriteAnswer askOverwrite(int row, const QString& outputPath) override;
    void rowNoted(int row, const QString& note) override;
    void rowHandled(int row, RowStatus status, const QString& outputPath) override;
    void progressChanged(int finished, int percent) override;
    void fileFailed(int row, const QString& message) override;
    void runEnded(const RunSummary& summary) override;

private:
    ThreadBridge& bridge_;
    RunHost* target_;
};

}  // namespace tolvane::batch
