#include "core/batch/RunController.h"

#include "core/batch/QueuedRunHost.h"

namespace tolvane::batch {

RunController::RunController(RunHost& windowHost) : windowHost_(windowHost) {}

RunController::~RunController() { shutdown(); }

RunControl& RunController::control() {
    static RunControl idle;  // no run: the buttons act on a control nobody reads
    return control_ ? *control_ : idle;
}

bool RunController::start(Run run, Finished finished) {
    if (job_.running()) return false;
    auto control = std::make_shared<RunControl>();
    // The window's host is reached only through the bridge, whose calls are dropped once
    // the window detaches: the worker never touches it.
    const bool started = job_.start(
        [control, target = &windowHost_, run = std::move(run)](ThreadBridge& bridge) {
            QueuedRunHost host(bridge, *target);
            run(*control, host);
        },
        std::move(finished));
    if (started) control_ = std::move(control);
    return started;
}

void RunController::requestStop() {
    if (!control_) return;
    control_->stop();
    job_.cancelQuestions();
}

void RunController::shutdown() {
    requestStop();
    job_.shutdown();
}

bool RunController::WaitForDetachedRuns(std::chrono::milliseconds limit) {
    return BackgroundJob::WaitForDetachedJobs(limit);
}

}  // namespace tolvane::batch
