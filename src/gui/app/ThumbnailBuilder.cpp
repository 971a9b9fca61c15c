#include "gui/app/ThumbnailBuilder.h"

#include <QPointer>
#include <atomic>
#include <memory>

namespace tolvane::gui {

ThumbnailBuilder::ThumbnailBuilder(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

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
    for (int i = 0; i < total_; ++i) {
        const QString path = fullPaths[i];
        pool_.start([self, generation, i, path, box]() {
            ThumbnailResult result;
            result.fileIndex = i;
            try {
                result.thumbnail = platform::LoadThumbnail(path, box);
                result.loaded = true;
            } catch (const std::exception&) {
                result.loaded = false;  // unreadable files simply get no thumbnail
            }
            // The builder outlives every job (its destructor waits), so the pointer is only
            // read here to post the result back to the window's thread.
            QMetaObject::invokeMethod(
                self.data(), [self, generation, result]() {
                    if (self)
                        self->deliver(generation, result);
                },
                Qt::QueuedConnection);
        });
    }
}

void ThumbnailBuilder::deliver(quint64 generation, ThumbnailResult result) {
    if (generation != generation_ || !running_)
        return;
    waiting_.emplace(result.fileIndex, std::move(result));
    while (running_ && generation == generation_) {
        auto next = waiting_.find(nextToHand_);
        if (next == waiting_.end())
            break;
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
