#pragma once
// A fixed set of worker threads taking tasks lowest key first, so that the file nearest to
// being finished is always worked on before files further ahead.

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tolvane::batch {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();  // drops queued tasks and joins the threads after their running task
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(long long key, std::function<void()> task);
    // Drops every task not yet started and waits for the running ones to return.
    void cancelAndWait();

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<std::pair<long long, long long>, std::function<void()>> queue_;  // (key, order)
    long long order_ = 0;
    int running_ = 0;
    bool quitting_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tolvane::batch
