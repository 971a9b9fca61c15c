#include "core/batch/QueuedRunHost.h"

#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tolvane::batch {

// What the queued calls and the worker share; it outlives both the window and the host.
struct QueuedRunHost::Link {
    std::mutex mutex;
    QPointer<QObject> context;  // cleared by detach(), under the mutex
    RunHost* target = nullptr;  // read on the context's thread only
    bool detached = false;      // the context's thread only
    bool cancelling = false;    // every question from now on is answered Cancel
    std::shared_ptr<Question> pending;
};

// One question in flight. Settled once: by the window's answer, by cancelQuestions(), or as
// Cancel when its queued call is dropped without running (its context destroyed).
struct QueuedRunHost::Question {
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;
    std::function<void()> cancel;  // stores the cancelled answer; called under `mutex`

    void settleCancelled() {
        std::lock_guard lock(mutex);
        if (!done) {
            cancel();
            done = true;
            settled.notify_all();
        }
    }
};

namespace {

// Captured by a queued question call: when the call is dropped unrun, or ran without
// answering, the worker is not left waiting.
struct CancelOnDrop {
    explicit CancelOnDrop(std::shared_ptr<QueuedRunHost::Question> q) : question(std::move(q)) {}
    CancelOnDrop(const CancelOnDrop&) = delete;
    CancelOnDrop& operator=(const CancelOnDrop&) = delete;
    ~CancelOnDrop() { question->settleCancelled(); }

    std::shared_ptr<QueuedRunHost::Question> question;
};

}  // namespace

QueuedRunHost::QueuedRunHost(QObject* context, RunHost& target) : link_(std::make_shared<Link>()) {
    link_->context = context;
    link_->target = &target;
}

QueuedRunHost::~QueuedRunHost() { cancelQuestions(); }

void QueuedRunHost::post(std::function<void(RunHost&)> call) {
    std::lock_guard lock(link_->mutex);
    if (!link_->context) return;
    QMetaObject::invokeMethod(
        link_->context.data(),
        [link = link_, call = std::move(call)] {
            if (!link->detached) call(*link->target);
        },
        Qt::QueuedConnection);
}

template <class Answer>
Answer QueuedRunHost::ask(Answer cancelled, std::function<Answer(RunHost&)> call) {
    auto question = std::make_shared<Question>();
    Answer answer = cancelled;
    question->cancel = [&answer, cancelled] { answer = cancelled; };
    {
        std::unique_lock lock(link_->mutex);
        if (link_->cancelling || !link_->context) return cancelled;
        if (QThread::currentThread() == link_->context->thread()) {
            // Already on the window's thread (a run made there): waiting would never return.
            lock.unlock();
            return link_->detached ? cancelled : call(*link_->target);
        }
        link_->pending = question;
        auto guard = std::make_shared<CancelOnDrop>(question);
        QMetaObject::invokeMethod(
            link_->context.data(),
            [link = link_, guard, call = std::move(call), &answer] {
                Question& q = *guard->question;
                {
                    std::lock_guard check(q.mutex);
                    if (q.done || link->detached) return;  // cancelled before the window got to it
                }
                const Answer given = call(*link->target);
                std::lock_guard settle(q.mutex);
                if (!q.done) {  // a Cancel that came while the question was open wins
                    answer = given;
                    q.done = true;
                    q.settled.notify_all();
                }
            },
            Qt::QueuedConnection);
    }
    std::unique_lock wait(question->mutex);
    question->settled.wait(wait, [&] { return question->done; });
    wait.unlock();
    std::lock_guard lock(link_->mutex);
    if (link_->pending == question) link_->pending.reset();
    return answer;
}

FormatAnswer QueuedRunHost::askOutputFormat(int row, const QString& source, const QString& label) {
    return ask<FormatAnswer>(
        FormatAnswer{}, [row, source, label](RunHost& target) { return target.askOutputFormat(row, source, label); });
}

OverwriteAnswer QueuedRunHost::askOverwrite(int row, const QString& outputPath) {
    return ask<OverwriteAnswer>(OverwriteAnswer::Cancel,
                                [row, outputPath](RunHost& target) { return target.askOverwrite(row, outputPath); });
}

void QueuedRunHost::rowNoted(int row, const QString& note) {
    post([row, note](RunHost& target) { target.rowNoted(row, note); });
}

void QueuedRunHost::rowHandled(int row, RowStatus status, const QString& outputPath) {
    post([row, status, outputPath](RunHost& target) { target.rowHandled(row, status, outputPath); });
}

void QueuedRunHost::progressChanged(int finished, int percent) {
    post([finished, percent](RunHost& target) { target.progressChanged(finished, percent); });
}

void QueuedRunHost::fileFailed(int row, const QString& message) {
    post([row, message](RunHost& target) { target.fileFailed(row, message); });
}

void QueuedRunHost::runEnded(const RunSummary& summary) {
    post([summary](RunHost& target) { target.runEnded(summary); });
}

void QueuedRunHost::cancelQuestions() {
    std::shared_ptr<Question> pending;
    {
        std::lock_guard lock(link_->mutex);
        link_->cancelling = true;
        pending = link_->pending;
    }
    if (pending) pending->settleCancelled();
}

void QueuedRunHost::detach() {
    {
        std::lock_guard lock(link_->mutex);
        link_->detached = true;
        link_->context = nullptr;
    }
    cancelQuestions();
}

}  // namespace tolvane::batch
