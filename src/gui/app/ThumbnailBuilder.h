#pragma once
// Builds the small pictures of a folder's files on worker threads and hands them to the
// window one by one in file-list order, as soon as each one and all before it are done.
// Starting another build or cancelling drops the old one: its queued files are never read
// and its late results are thrown away. The images being decoded at once stay within a
// memory budget, so a folder of huge pictures waits instead of swapping.

#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <map>
#include <memory>

#include "core/batch/MemoryBudget.h"
#include "core/platform/Thumbnails.h"

namespace tolvane::gui {

struct ThumbnailResult {
    int fileIndex = -1;   // position in the list handed to start()
    bool loaded = false;  // false: the file could not be read (no thumbnail for it)
    platform::Thumbnail thumbnail;
};

class ThumbnailBuilder : public QObject {
    Q_OBJECT

public:
    explicit ThumbnailBuilder(QObject* parent = nullptr);
    ~ThumbnailBuilder() override;

    void start(const QStringList& fullPaths, QSize box);
    void cancel();
    bool isRunning() const { return running_; }

    // Bytes of images decoded at once (0: the default budget); takes effect from the next start().
    void setMemoryBudget(qint64 bytes);
    const batch::MemoryBudget& memoryBudget() const { return *budget_; }

signals:
    // In file order, once per file (loaded or not).
    void resultReady(const tolvane::gui::ThumbnailResult& result, int total);
    void finished();

private:
    void deliver(quint64 generation, ThumbnailResult result);

    // Shared with the jobs, which may outlive a change of budget.
    std::shared_ptr<batch::MemoryBudget> budget_;
    std::shared_ptr<std::atomic<qint64>> largestDecode_;  // bytes; 0 until one is known
    QThreadPool pool_;
    quint64 generation_ = 0;
    int total_ = 0;
    int nextToHand_ = 0;
    bool running_ = false;
    std::map<int, ThumbnailResult> waiting_;  // done early, held until those before are done
};

}  // namespace tolvane::gui
