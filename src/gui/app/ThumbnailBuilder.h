#pragma once
// Builds the small pictures of a folder's files on worker threads, only for the files asked
// for (the ones in view). Asking again replaces the request: files no longer asked for are
// cancelled (a queued one is never read) and their late results are thrown away, as are all
// results once cancel() drops the folder. The images being decoded at once stay within a
// memory budget, so a folder of huge pictures waits instead of swapping.

#include <QFutureWatcher>
#include <QList>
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

struct ThumbnailJob {
    int fileIndex = -1;  // the row the picture is for
    QString fullPath;
};

struct ThumbnailResult {
    int fileIndex = -1;   // the row of the job
    bool loaded = false;  // false: the file could not be read
    platform::Thumbnail thumbnail;
};

class ThumbnailBuilder : public QObject {
    Q_OBJECT

public:
    explicit ThumbnailBuilder(QObject* parent = nullptr);
    ~ThumbnailBuilder() override;

    // Builds the pictures of `jobs` (those already under way go on) and cancels every other.
    void want(const QList<ThumbnailJob>& jobs, QSize box);
    // Builds every file of the list, row i for fullPaths[i].
    void start(const QStringList& fullPaths, QSize box);
    // Cancels everything; no result of the jobs started so far is delivered.
    void cancel();
    bool isRunning() const { return !inFlight_.empty(); }

    // Bytes of images decoded at once (0: the default budget); takes effect for later jobs.
    void setMemoryBudget(qint64 bytes);
    const batch::MemoryBudget& memoryBudget() const { return *budget_; }

signals:
    // Once per job that was not cancelled, as soon as it is done (in no particular order).
    void resultReady(const tolvane::gui::ThumbnailResult& result);
    // Nothing is under way any more.
    void finished();

private:
    void jobDone(int fileIndex);
    void drop(QFutureWatcher<ThumbnailResult>* watcher);
    // Cancels every job, without a word.
    void dropAll();

    // Shared with the jobs, which may outlive a change of budget.
    std::shared_ptr<batch::MemoryBudget> budget_;
    std::shared_ptr<std::atomic<qint64>> largestDecode_;  // bytes; 0 until one is known
    QThreadPool pool_;
    std::map<int, QFutureWatcher<ThumbnailResult>*> inFlight_;  // by row
};

}  // namespace tolvane::gui
