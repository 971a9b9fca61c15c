#include "gui/package/PackageRunner.h"

#include <QThreadPool>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "core/common/Error.h"

namespace tolvane::gui {

namespace {

// What the GUI answered to one question.
struct Answer {
    bool yes = false;
    std::optional<QString> password;
};

// Thrown on the worker at a progress step after a stop; never leaves the runner.
struct RunStopped {};

}  // namespace

// Shared by the runner and its worker; outlives whichever of them ends first.
struct PackageRunner::Channel {
    std::mutex mutex;
    std::condition_variable changed;
    QObject* context = nullptr;                  // the runner; null once it is gone
    package::PackageHost* windowHost = nullptr;  // null once the runner is gone
    bool stop = false;
    quint64 serial = 0;  // the question being waited for
    std::optional<Answer> answer;
};

namespace {

using Channel = PackageRunner::Channel;

// Queues `call` for the GUI thread. The caller holds the channel's lock, so the runner
// cannot be destroyed between the check and the post (its destructor takes the lock, and
// events queued for it are dropped with it).
void PostLocked(Channel& channel, std::function<void(package::PackageHost&)> call) {
    if (!channel.context) return;
    package::PackageHost* host = channel.windowHost;
    QMetaObject::invokeMethod(
        channel.context, [host, call = std::move(call)] { call(*host); }, Qt::QueuedConnection);
}

// The host the run talks to on the worker thread.
class WorkerHost : public package::PackageHost {
public:
    explicit WorkerHost(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}

    void ShowMessage(const QString& text) override {
        ask([text](package::PackageHost& host) {
            host.ShowMessage(text);
            return Answer{};
        });
    }
    bool AskYesNo(const QString& text) override {
        const std::optional<Answer> answer = ask([text](package::PackageHost& host) {
            return Answer{host.AskYesNo(text), {}};
        });
        return answer && answer->yes;
    }
    std::optional<QString> AskPassword() override {
        const std::optional<Answer> answer = ask([](package::PackageHost& host) {
            return Answer{false, host.AskPassword()};
        });
        return answer ? answer->password : std::nullopt;
    }
    void ShowProgress(int position, int maximum) override {
        const std::lock_guard lock(channel_->mutex);
        if (channel_->stop) throw RunStopped{};
        PostLocked(*channel_,
                   [position, maximum](package::PackageHost& host) { host.ShowProgress(position, maximum); });
    }
    void HideProgress() override {
        const std::lock_guard lock(channel_->mutex);
        PostLocked(*channel_, [](package::PackageHost& host) { host.HideProgress(); });
    }
    void SetBusy(bool busy) override {
        const std::lock_guard lock(channel_->mutex);
        PostLocked(*channel_, [busy](package::PackageHost& host) { host.SetBusy(busy); });
    }

private:
    // Has the GUI thread run `call` and waits for its answer; nothing after a stop.
    std::optional<Answer> ask(std::function<Answer(package::PackageHost&)> call) {
        std::unique_lock lock(channel_->mutex);
        if (channel_->stop || !channel_->context) return std::nullopt;
        const quint64 serial = ++channel_->serial;
        channel_->answer.reset();
        std::weak_ptr<Channel> weak = channel_;
        PostLocked(*channel_, [weak, serial, call = std::move(call)](package::PackageHost& host) {
            // May run a nested event loop (a message box), during which the window can go.
            const Answer answer = call(host);
            if (const std::shared_ptr<Channel> channel = weak.lock()) {
                const std::lock_guard guard(channel->mutex);
                if (channel->serial == serial) {
                    channel->answer = answer;
                    channel->changed.notify_all();
                }
            }
        });
        channel_->changed.wait(lock, [this] { return channel_->answer.has_value() || channel_->stop; });
        if (channel_->stop) return std::nullopt;
        return channel_->answer;
    }

    std::shared_ptr<Channel> channel_;
};

QString DescribeFailure(const std::function<void()>& run) {
    try {
        run();
    } catch (const RunStopped&) {
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("The run ended on an unexpected error.");
    }
    return {};
}

}  // namespace

PackageRunner::PackageRunner(package::PackageHost& windowHost, QObject* parent)
    : QObject(parent), windowHost_(windowHost) {}

PackageRunner::~PackageRunner() {
    if (!channel_) return;
    const std::lock_guard lock(channel_->mutex);
    channel_->stop = true;
    channel_->context = nullptr;
    channel_->windowHost = nullptr;
    channel_->changed.notify_all();
}

bool PackageRunner::start(Job job) {
    if (running_) return false;
    running_ = true;
    // A channel per run: nothing of an earlier run's answers can reach this one.
    channel_ = std::make_shared<Channel>();
    channel_->context = this;
    channel_->windowHost = &windowHost_;
    std::shared_ptr<Channel> channel = channel_;
    QThreadPool* pool = QThreadPool::globalInstance();
    // A thread of its own even while the pool is busy with other work.
    pool->reserveThread();
    pool->startOnReservedThread([channel, job = std::move(job)] {
        WorkerHost host(channel);
        const QString error = DescribeFailure([&] { job(host); });
        const std::lock_guard lock(channel->mutex);
        if (auto* runner = static_cast<PackageRunner*>(channel->context))
            QMetaObject::invokeMethod(
                runner, [runner, error] { runner->workerEnded(error); }, Qt::QueuedConnection);
    });
    return true;
}

void PackageRunner::requestStop() {
    if (!channel_) return;
    const std::lock_guard lock(channel_->mutex);
    channel_->stop = true;
    channel_->changed.notify_all();
}

void PackageRunner::workerEnded(const QString& error) {
    running_ = false;
    emit finished(error);
}

}  // namespace tolvane::gui
