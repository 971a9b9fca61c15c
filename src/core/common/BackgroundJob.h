#pragma once
// One job at a time off the owner's thread (a window's), which stays responsive:
//
//     BackgroundJob job;                                   // created on the window's thread
//     job.start([plan](ThreadBridge& bridge) { ...; bridge.ask(...); bridge.post(...); },
//               [this] { enableButtons(); });
//     job.cancelQuestions();                               // the Stop button (with the job's own stop flag)
//     // closing the window: destroy the job (or call shutdown()).
//
// The job runs on the runs' thread pool, never waiting for a thread that other work holds;
// its end reaches the owner through a QFutureWatcher, after every call the job made through
// its bridge (ThreadBridge.h), which is new for each job.
//
// The shutdown rule: shutdown() (and the destructor) cancels the job's questions and detaches
// it: nothing reaches the owner afterwards, not even `finished`, and the owner's thread never
// waits for the job, which ends on its own. So a job must own what it uses (capture by
// value), never the window. WaitForDetachedJobs lets main() give such jobs a moment to end
// before the program exits.

#include <QFutureWatcher>
#include <chrono>
#include <functional>
#include <memory>

#include "core/common/ThreadBridge.h"

namespace tolvane {

class BackgroundJob {
public:
    using Work = std::function<void(ThreadBridge& bridge)>;
    // On the owner's thread, once the work has returned and its calls have been delivered.
    using Finished = std::function<void()>;

    BackgroundJob();
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts `work`; false (and nothing started) while a job is on or after shutdown().
    bool start(Work work, Finished finished = {});
    // From start until `finished` has been called.
    bool running() const { return running_; }

    void cancelQuestions();
    void shutdown();

    // Waits up to `limit` for every job, the detached ones included; true when none is left.
    static bool WaitForDetachedJobs(std::chrono::milliseconds limit);

private:
    void retireWatcher();

    std::shared_ptr<ThreadBridge> bridge_;
    std::unique_ptr<QFutureWatcher<void>> watcher_;
    bool running_ = false;
    bool shutDown_ = false;
    bool inFinished_ = false;                                 // `finished` is on the stack
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // gone with this object
};

}  // namespace tolvane
