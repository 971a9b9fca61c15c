#include "core/common/ThreadBridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tolvane {

namespace {

// One question in flight, settled once: by the owner's answer or by a cancel.
struct Question {
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;
    bool answered = false;

    void settle(bool byAnswer) {
        std::lock_guard lock(mutex);
        if (done) return;
        done = true;
        answered = byAnswer;
        settled.notify_all();
    }
};

}  // namespace

// What the bridge, its receiver and the job share; the last of them frees it.
struct ThreadBridge::Link {
    std::mutex mutex;
    QObject* receiver = nullptr;  // on the owner's thread; null once detached
    QThread* ownerThread = nullptr;
    std::deque<std::function<void()>> calls;
    bool cancelling = false;  // every question from now on is cancelled
    std::shared_ptr<Question> pending;

    // The owner's thread: takes the oldest call, if any is left and the link still holds.
    std::function<void()> take() {
        std::lock_guard lock(mutex);
        if (!receiver || calls.empty()) return {};
        std::function<void()> call = std::move(calls.front());
        calls.pop_front();
        return call;
    }
};

namespace {

// Lives on the owner's thread; each wake-up event it gets runs one queued call. The event
// itself is never read, so nothing crosses threads outside the link's lock.
class Receiver : public QObject {
public:
    explicit Receiver(std::shared_ptr<ThreadBridge::Link> link) : link_(std::move(link)) {}
    static QEvent::Type WakeUp() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

protected:
    void customEvent(QEvent*) override {
        // A call may open a dialog whose event loop delivers the next wake-ups meanwhile;
        // each takes the next call, so the order holds.
        std::function<void()> call = link_->take();
        if (!call) return;
        ++running;
        call();
        --running;  // still here: detach() leaves a running receiver to deleteLater()
    }

public:
    int running = 0;  // calls of this receiver on the stack

private:
    std::shared_ptr<ThreadBridge::Link> link_;
};

}  // namespace

ThreadBridge::ThreadBridge() : link_(std::make_shared<Link>()) {
    link_->receiver = new Receiver(link_);
    link_->ownerThread = QThread::currentThread();
}

ThreadBridge::~ThreadBridge() {
    if (QThread::currentThread() == link_->ownerThread) {
        detach();
        return;
    }
    // The last holder is the job, on its own thread: the owner detached long ago, unless it
    // never did; then its receiver goes on its own thread.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(link_->mutex);
        if (QObject* receiver = std::exchange(link_->receiver, nullptr)) receiver->deleteLater();
        dropped.swap(link_->calls);
    }
    cancelQuestions();
}

void ThreadBridge::post(std::function<void()> call) {
    std::lock_guard lock(link_->mutex);
    if (!link_->receiver) return;
    link_->calls.push_back(std::move(call));
    // Posted under the lock: detach() cannot delete the receiver in between.
    QCoreApplication::postEvent(link_->receiver, new QEvent(Receiver::WakeUp()));
}

bool ThreadBridge::askAndWait(std::function<void()> call) {
    auto question = std::make_shared<Question>();
    {
        std::unique_lock lock(link_->mutex);
        if (link_->cancelling || !link_->receiver) return false;
        if (QThread::currentThread() == link_->ownerThread) {
            lock.unlock();
            call();
            return true;
        }
        link_->pending = question;
    }
    post([question, call = std::move(call)] {
        {
            std::lock_guard lock(question->mutex);
            if (question->done) return;  // cancelled before the owner got to it
        }
        call();  // may run a nested event loop (a dialog)
        question->settle(true);
    });
    bool answered = false;
    {
        std::unique_lock wait(question->mutex);
        question->settled.wait(wait, [&] { return question->done; });
        answered = question->answered;
    }
    std::lock_guard lock(link_->mutex);
    if (link_->pending == question) link_->pending.reset();
    return answered;
}

void ThreadBridge::cancelQuestions() {
    std::shared_ptr<Question> pending;
    {
        std::lock_guard lock(link_->mutex);
        link_->cancelling = true;
        pending = link_->pending;
    }
    if (pending) pending->settle(false);
}

void ThreadBridge::detach() {
    QObject* receiver = nullptr;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(link_->mutex);
        receiver = std::exchange(link_->receiver, nullptr);
        dropped.swap(link_->calls);
    }
    cancelQuestions();
    // Its wake-ups still queued go with it. Detached from inside one of its own calls (a
    // window closed in a question's dialog), it goes once that call has returned.
    if (receiver && static_cast<Receiver*>(receiver)->running > 0)
        receiver->deleteLater();
    else
        delete receiver;
    // `dropped` goes here, outside the lock: a call's captures may be large.
}

}  // namespace tolvane
