#include "gui/package/PackageRunner.h"

#include "core/common/Error.h"
#include "core/package/QueuedPackageHost.h"

namespace tolvane::gui {

namespace {

QString DescribeFailure(const std::function<void()>& run) {
    try {
        run();
    } catch (const package::RunStopped&) {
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
    requestStop();
    job_.shutdown();
}

bool PackageRunner::start(Job job) {
    if (job_.running()) return false;
    // A stop flag per run: a stop of an earlier run cannot reach this one.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    error_.clear();
    const bool started = job_.start(
        // The window and this runner are reached only through the bridge, whose calls are
        // dropped once the runner is gone.
        [stopped, target = &windowHost_, self = this, job = std::move(job)](ThreadBridge& bridge) {
            package::QueuedPackageHost host(bridge, *target, stopped);
            const QString error = DescribeFailure([&] { job(host); });
            if (!error.isEmpty()) bridge.post([self, error] { self->error_ = error; });
        },
        [this] { emit finished(error_); });
    if (started) stopped_ = std::move(stopped);
    return started;
}

void PackageRunner::requestStop() {
    if (!stopped_) return;
    *stopped_ = true;
    job_.cancelQuestions();
}

}  // namespace tolvane::gui
