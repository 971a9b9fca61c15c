#include "core/common/BackgroundJob.h"

#include <QPromise>
#include <QThreadPool>

namespace tolvane {

namespace {

// Jobs wait for the user, so they never share a bounded pool with work that computes: every
// job gets a thread at once.
QThreadPool& JobThreads() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;  // lives as long as the process; its threads end on their own
        threads->setMaxThreadCount(256);
        return threads;
    }();
    return *pool;
}

}  // namespace

BackgroundJob::BackgroundJob() = default;

BackgroundJob::~BackgroundJob() { shutdown(); }

bool BackgroundJob::start(Work work, Finished finished) {
    if (running_ || shutDown_) return false;
    if (bridge_) bridge_->detach();
    retireWatcher();
    bridge_ = std::make_shared<ThreadBridge>();
    watcher_ = std::make_unique<QFutureWatcher<void>>();
    QObject::connect(watcher_.get(), &QFutureWatcherBase::finished, watcher_.get(),
                     [this, alive = std::weak_ptr<char>(alive_), finished = std::move(finished)] {
                         running_ = false;
                         inFinished_ = true;
                         if (finished) finished();  // may start the next job, or destroy this one
                         if (!alive.expired()) inFinished_ = false;
                     });
    auto promise = std::make_shared<QPromise<void>>();
    watcher_->setFuture(promise->future());
    promise->start();
    running_ = true;
    JobThreads().start([promise, bridge = bridge_, work = std::move(work)] {
        try {
            work(*bridge);
        } catch (...) {
            // A job reports its own failures through its bridge; nothing may escape a thread.
        }
        promise->finish();
    });
    return true;
}

void BackgroundJob::cancelQuestions() {
    if (bridge_) bridge_->cancelQuestions();
}

void BackgroundJob::shutdown() {
    shutDown_ = true;
    retireWatcher();  // `finished` is never called now
    if (bridge_) bridge_->detach();
    bridge_.reset();
    running_ = false;
}

void BackgroundJob::retireWatcher() {
    if (!watcher_) return;
    watcher_->disconnect();
    // Not from inside its own signal: then it goes once that has returned.
    if (inFinished_)
        watcher_.release()->deleteLater();
    else
        watcher_.reset();
}

bool BackgroundJob::WaitForDetachedJobs(std::chrono::milliseconds limit) {
    return JobThreads().waitForDone(static_cast<int>(limit.count()));
}

}  // namespace tolvane
