#pragma once
// What a window owns to run a batch off its thread and stay responsive.
//
//     RunController runner(windowHost);             // created on the window's thread
//     runner.start([plan](RunControl& control, RunHost& host) { RunBatch(plan, control, host); },
//                  [this] { enableButtons(); });
//     runner.control().togglePause();               // the Pause button
//     runner.requestStop();                         // the Stop button
//     // closing the window: just destroy the runner (or call shutdown()).
//
// The run is a BackgroundJob (BackgroundJob.h): every call of the window's host arrives on the
// window's thread, in the run's order; a question is answered there (its dialog may run a
// nested event loop) while the worker waits.
//
// The shutdown rule: requestStop() stops the run between files and answers a pending
// question as Cancel. shutdown() (and the destructor) does that and detaches the window:
// nothing reaches its host or the finished callback afterwards, and the window's thread
// never waits for the worker, which finishes its current file and ends on its own. So the
// run function must own what it uses (capture the plan by value), never the window.
// WaitForDetachedRuns lets main() give such runs a moment to end before the program exits.

#include <chrono>
#include <functional>
#include <memory>

#include "core/batch/RunHost.h"
#include "core/batch/RunState.h"
#include "core/common/BackgroundJob.h"

namespace tolvane::batch {

class RunController {
public:
    using Run = std::function<void(RunControl& control, RunHost& host)>;
    // Called on the window's thread once the run function has returned and every host call
    // it made has reached the window.
    using Finished = BackgroundJob::Finished;

    // `windowHost` lives on the calling thread and must outlive this object.
    explicit RunController(RunHost& windowHost);
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // Starts `run` on a worker thread; false (and nothing started) while a run is on or
    // after shutdown().
    bool start(Run run, Finished finished = {});
    bool running() const { return job_.running(); }
    // Pause, resume and Stop for the current run.
    RunControl& control();

    void requestStop();
    void shutdown();

    // Waits up to `limit` for runs whose window is gone; true when none is left.
    static bool WaitForDetachedRuns(std::chrono::milliseconds limit);

private:
    RunHost& windowHost_;
    std::shared_ptr<RunControl> control_;  // shared with the run's worker
    BackgroundJob job_;
};

}  // namespace tolvane::batch
