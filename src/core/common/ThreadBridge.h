#pragma once
// The one way a job on a worker thread reaches the thread that owns it (a window's): reports
// are queued and run there in the order they were made, without holding the job up; a
// question is queued too and the job waits for its answer; the owner's thread never waits for
// the job.
//
// Everything handed over travels through this bridge's own lock, never through a Qt event's
// payload: the event that wakes the owner's thread carries nothing, so a thread checker sees
// every hand-over.
//
// Shutting down: cancelQuestions() answers the pending question and every later one with its
// cancelled answer, so a job waiting for one goes on at once. detach() does that too and cuts
// the link: no call reaches the owner afterwards, not even one queued already. Call detach()
// on the owner's thread before what the calls use goes away; the job may still hold the
// bridge afterwards.

#include <functional>
#include <memory>
#include <optional>

namespace tolvane {

class ThreadBridge {
public:
    // The calling thread becomes the owner's thread.
    ThreadBridge();
    ~ThreadBridge();
    ThreadBridge(const ThreadBridge&) = delete;
    ThreadBridge& operator=(const ThreadBridge&) = delete;

    // Any thread: runs `call` on the owner's thread after every call posted before it, unless
    // detached by then.
    void post(std::function<void()> call);

    // Any thread: `call`'s answer, given on the owner's thread, or `cancelled` when the
    // question is cancelled first (a Cancel that comes while it is open wins over the answer
    // given later). Asked directly on the owner's own thread, where waiting would never end.
    template <class Answer>
    Answer ask(Answer cancelled, std::function<Answer()> call) {
        auto answer = std::make_shared<std::optional<Answer>>();
        const bool answered = askAndWait([answer, call = std::move(call)] { *answer = call(); });
        return answered && *answer ? std::move(**answer) : cancelled;
    }

    // Any thread.
    void cancelQuestions();
    // The owner's thread only.
    void detach();

    struct Link;

private:
    // True when `call` ran on the owner's thread and its result counts.
    bool askAndWait(std::function<void()> call);

    std::shared_ptr<Link> link_;
};

}  // namespace tolvane
