#pragma once
// For a run on a worker thread: forwards every host call to the thread of `context` (the
// window's), so the window's host only ever runs there, in the order the run made them.
// Reports are queued and do not hold the run up. A question is queued too and the worker
// waits for its answer; the window's thread never waits for the worker.
//
// Shutting down: cancelQuestions() answers the pending question and every later one as
// Cancel, so a worker waiting for an answer goes on at once (and the run ends, as it does
// for Cancel). detach() does that too and cuts the link to the window's host: no call
// reaches it afterwards, not even one queued already. Call detach() on the window's thread
// before the window's host or `context` is destroyed; the worker may still hold this object
// (RunController.h does all of that for a window).

#include <QObject>
#include <QPointer>
#include <memory>
#include <mutex>

#include "core/batch/RunHost.h"

namespace tolvane::batch {

class QueuedRunHost : public RunHost {
public:
    // `target` lives on `context`'s thread and must stay valid until detach().
    QueuedRunHost(QObject* context, RunHost& target);
    ~QueuedRunHost() override;

    FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override;
    OverwriteAnswer askOverwrite(int row, const QString& outputPath) override;
    void rowNoted(int row, const QString& note) override;
    void rowHandled(int row, RowStatus status, const QString& outputPath) override;
    void progressChanged(int finished, int percent) override;
    void fileFailed(int row, const QString& message) override;
    void runEnded(const RunSummary& summary) override;

    // Any thread.
    void cancelQuestions();
    // The window's thread only.
    void detach();

    // Runs `call` on the window's thread after every call queued before it, unless detached
    // by then.
    void post(std::function<void(RunHost&)> call);

    struct Link;
    struct Question;

private:
    template <class Answer>
    Answer ask(Answer cancelled, std::function<Answer(RunHost&)> call);

    std::shared_ptr<Link> link_;
};

}  // namespace tolvane::batch
