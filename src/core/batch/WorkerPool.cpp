/*
 * Threads wait on wake_ for queued tasks. The queue is ordered by (key, submission order), so
 * tasks with equal keys run first in, first out. running_ counts the tasks in progress, and idle_
 * fires when it falls to zero with nothing queued, which is what cancelAndWait waits for.
 */
#include "core/batch/WorkerPool.h"

namespace tolvane::batch {

WorkerPool::WorkerPool(int threads) {
    threads_.reserve(threads);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        // Tasks still queued are dropped without running, and each running task finishes before
        // its thread is joined.
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::submit(long long key, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace(std::make_pair(key, order_++), std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::cancelAndWait() {
    std::unique_lock lock(mutex_);
    queue_.clear();
    idle_.wait(lock, [this] { return running_ == 0; });
}

void WorkerPool::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
        // Quitting is checked before the queue, so a thread leaves even if tasks are still queued.
        if (quitting_) return;
        auto first = queue_.begin();
        std::function<void()> task = std::move(first->second);
        queue_.erase(first);
        ++running_;
        lock.unlock();
        task();
        // Captured state is destroyed outside the lock, so a destructor that takes time never
        // holds up the other threads.
        task = nullptr;  // release what the task held before taking the lock again
        lock.lock();
        if (--running_ == 0 && queue_.empty()) idle_.notify_all();
    }
}

}  // namespace tolvane::batch
