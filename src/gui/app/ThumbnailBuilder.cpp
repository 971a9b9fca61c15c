#include "gui/app/ThumbnailBuilder.h"

#include <QPointer>
#include <atomic>
#include <memory>

#include "gui/common/ShownImageReading.h"

namespace tolvane::gui {

ThumbnailBuilder::ThumbnailBuilder(QObject* parent)
    : QObject(parent),
      budget_(std::make_shared<batch::MemoryBudget>(0)),
      largestDecode_(std::make_shared<std::atomic<qint64>>(0)) {
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

void ThumbnailBuilder::setMemoryBudget(qint64 bytes) { budget_ = std::make_shared<batch::MemoryBudget>(bytes); }

ThumbnailBuilder::~ThumbnailBuilder() {
    cancel();
    pool_.waitForDone();
}

void ThumbnailBuilder::cancel() {
    ++generation_;
    pool_.clear();
    waiting_.clear();
    running_ = false;
}

void ThumbnailBuilder::start(const QStringList& fullPaths, QSize box) {
    cancel();
    const quint64 generation = generation_;
    total_ = static_cast<int>(fullPaths.size());
    nextToHand_ = 0;
    running_ = true;
    if (total_ == 0) {
        running_ = false;
        emit finished();
        return;
    }
    QPointer<ThumbnailBuilder> self(this);
    const imaging::ReadOptions read = ShownImageReadOptions();
    for (int i = 0; i < total_; ++i) {
        const QString path = fullPaths[i];
        pool_.start([self, generation, i, path, box, read, budget = budget_, largest = largestDecode_]() {
            ThumbnailResult result;
            result.fileIndex = i;
            // A decode is as large as the largest seen so far; until one is known, decodes
            // go one at a time (the whole budget).
            const qint64 known = largest->load();
            const qint64 held = known > 0 ? known : budget->limit();
            budget->acquire(held);
            try {
                result.thumbnail = platform::LoadThumbnail(path, box, read);
                result.loaded = true;
                const qint64 bytes = batch::DecodedBytes(result.thumbnail.width, result.thumbnail.height);
                qint64 seen = largest->load();
                while (bytes > seen && !largest->compare_exchange_weak(seen, bytes)) {
                }
            } catch (...) {
                result.loaded = false;  // unreadable files simply get no thumbnail
            }
            budget->release(held);
            // The builder outlives every job (its destructor waits), so the pointer is only
            // read here to post the result back to the window's thread.
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation, result]() {
                    if (self) self->deliver(generation, result);
                },
                Qt::QueuedConnection);
        });
    }
}

void ThumbnailBuilder::deliver(quint64 generation, ThumbnailResult result) {
    if (generation != generation_ || !running_) return;
    waiting_.emplace(result.fileIndex, std::move(result));
    while (running_ && generation == generation_) {
        auto next = waiting_.find(nextToHand_);
        if (next == waiting_.end()) break;
        const ThumbnailResult ready = std::move(next->second);
        waiting_.erase(next);
        ++nextToHand_;
        emit resultReady(ready, total_);  // a slot may cancel or restart the build
    }
    if (running_ && generation == generation_ && nextToHand_ == total_) {
        running_ = false;
        emit finished();
    }
}

}  // namespace tolvane::gui
