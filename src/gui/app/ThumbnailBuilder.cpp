#include "gui/app/ThumbnailBuilder.h"

#include <QPromise>
#include <QSet>
#include <QtConcurrent>

#include "gui/common/ShownImageReading.h"

namespace tolvane::gui {

namespace {

void BuildOne(QPromise<ThumbnailResult>& promise, ThumbnailJob job, QSize box, imaging::ReadOptions read,
              std::shared_ptr<batch::MemoryBudget> budget, std::shared_ptr<std::atomic<qint64>> largest) {
    if (promise.isCanceled()) return;  // scrolled out of view before its turn came
    // A decode is as large as the largest seen so far; until one is known, decodes go one
    // at a time (the whole budget).
    const qint64 known = largest->load();
    const qint64 held = known > 0 ? known : budget->limit();
    budget->acquire(held);
    if (promise.isCanceled()) {
        budget->release(held);
        return;
    }
    ThumbnailResult result;
    result.fileIndex = job.fileIndex;
    try {
        result.thumbnail = platform::LoadThumbnail(job.fullPath, box, read);
        result.loaded = true;
        const qint64 bytes = batch::DecodedBytes(result.thumbnail.width, result.thumbnail.height);
        qint64 seen = largest->load();
        while (bytes > seen && !largest->compare_exchange_weak(seen, bytes)) {
        }
    } catch (...) {
        result.loaded = false;  // the tile shows that the file cannot be read
    }
    budget->release(held);
    promise.addResult(std::move(result));
}

}  // namespace

ThumbnailBuilder::ThumbnailBuilder(QObject* parent)
    : QObject(parent),
      budget_(std::make_shared<batch::MemoryBudget>(0)),
      largestDecode_(std::make_shared<std::atomic<qint64>>(0)) {
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbnailBuilder::~ThumbnailBuilder() {
    // Silently: the window listening may be half destroyed already.
    dropAll();
    pool_.waitForDone();
}

void ThumbnailBuilder::setMemoryBudget(qint64 bytes) { budget_ = std::make_shared<batch::MemoryBudget>(bytes); }

void ThumbnailBuilder::cancel() {
    const bool wasRunning = isRunning();
    dropAll();
    if (wasRunning) emit finished();
}

void ThumbnailBuilder::drop(QFutureWatcher<ThumbnailResult>* watcher) {
    // Without its watcher a job's result reaches nobody, whenever it ends; a job not yet
    // started returns at once.
    watcher->disconnect(this);
    watcher->future().cancel();
    watcher->deleteLater();
}

void ThumbnailBuilder::dropAll() {
    for (auto& [row, watcher] : inFlight_) drop(watcher);
    inFlight_.clear();
}

void ThumbnailBuilder::start(const QStringList& fullPaths, QSize box) {
    QList<ThumbnailJob> jobs;
    for (int i = 0; i < fullPaths.size(); ++i) jobs.append({i, fullPaths[i]});
    want(jobs, box);
}

void ThumbnailBuilder::want(const QList<ThumbnailJob>& jobs, QSize box) {
    const bool wasRunning = isRunning();
    QSet<int> wanted;
    for (const ThumbnailJob& job : jobs) wanted.insert(job.fileIndex);
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        drop(it->second);
        it = inFlight_.erase(it);
    }
    const imaging::ReadOptions read = ShownImageReadOptions();
    for (const ThumbnailJob& job : jobs) {
        if (inFlight_.count(job.fileIndex)) continue;
        auto* watcher = new QFutureWatcher<ThumbnailResult>(this);
        inFlight_.emplace(job.fileIndex, watcher);
        const int row = job.fileIndex;
        connect(watcher, &QFutureWatcherBase::finished, this, [this, row]() { jobDone(row); });
        watcher->setFuture(QtConcurrent::run(&pool_, BuildOne, job, box, read, budget_, largestDecode_));
    }
    if (!isRunning() && (wasRunning || jobs.isEmpty())) emit finished();
}

void ThumbnailBuilder::jobDone(int fileIndex) {
    const auto found = inFlight_.find(fileIndex);
    if (found == inFlight_.end()) return;
    QFutureWatcher<ThumbnailResult>* watcher = found->second;
    inFlight_.erase(found);
    watcher->deleteLater();
    const QFuture<ThumbnailResult> future = watcher->future();
    if (!future.isCanceled() && future.resultCount() > 0) emit resultReady(future.result());  // may ask again
    if (inFlight_.empty()) emit finished();
}

}  // namespace tolvane::gui
