#include "core/batch/RunController.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/batch/QueuedRunHost.h"

namespace tolvane::batch {

namespace {

// Worker threads still running, whether or not their window is still there.
std::mutex liveMutex;
std::condition_variable liveChanged;
int liveWorkers = 0;

}  // namespace

// Shared by the window and its worker thread; the last of them frees it.
struct RunController::Worker {
    Worker(QObject* context, RunHost& target) : host(context, target) {}
    RunControl control;
    QueuedRunHost host;
};

RunController::RunController(RunHost& windowHost) : windowHost_(windowHost) {}

RunController::~RunController() { shutdown(); }

RunControl& RunController::control() {
    static RunControl idle;  // no run: the buttons act on a control nobody reads
    return worker_ ? worker_->control : idle;
}

bool RunController::start(Run run, Finished finished) {
    if (running_ || shutDown_) return false;
    if (worker_) worker_->host.detach();
    worker_ = std::make_shared<Worker>(&context_, windowHost_);
    running_ = true;
    {
        std::lock_guard lock(liveMutex);
        ++liveWorkers;
    }
    std::thread([worker = worker_, run = std::move(run), finished = std::move(finished), this]() mutable {
        try {
            run(worker->control, worker->host);
        } catch (...) {
            // A run reports its own failures through the host; nothing may escape a thread.
        }
        // Queued behind every host call of the run. `this` is used only while the link is
        // attached, i.e. while this controller exists.
        worker->host.post([this, finished = std::move(finished), worker](RunHost&) {
            running_ = false;
            if (finished) finished();
        });
        worker.reset();
        run = nullptr;
        std::lock_guard lock(liveMutex);
        --liveWorkers;
        liveChanged.notify_all();
    }).detach();
    return true;
}

void RunController::requestStop() {
    if (!worker_) return;
    worker_->control.stop();
    worker_->host.cancelQuestions();
}

void RunController::shutdown() {
    shutDown_ = true;
    if (!worker_) return;
    requestStop();
    worker_->host.detach();
    worker_.reset();
    running_ = false;
}

bool RunController::WaitForDetachedRuns(std::chrono::milliseconds limit) {
    std::unique_lock lock(liveMutex);
    return liveChanged.wait_for(lock, limit, [] { return liveWorkers == 0; });
}

}  // namespace tolvane::batch
