#pragma once
// Runs one pack or unpack run at a time on a thread of its own and carries the run's host
// calls (messages, questions, the password, progress, the busy cursor) to the GUI thread,
// where `windowHost` answers them.
//
// The GUI thread never waits for the worker: the worker waits for the GUI's answers. After
// requestStop() (the window closes) or the runner's destruction, a pending or later
// question is answered as No or Cancel, messages are no longer shown, and the run ends at
// its next progress step (between images). The worker thread comes from Qt's global pool,
// which the application joins when it ends, so a run that is stopping when the program
// quits still finishes its current image cleanly.
//
// Use:
//     runner_ = new PackageRunner(windowHost, this);
//     connect(runner_, &PackageRunner::finished, this, &MyWindow::runFinished);
//     runner_->start([request](package::PackageHost& host) { package::RunPack(request, host); });

#include <QObject>
#include <functional>
#include <memory>

#include "core/package/PackageRuns.h"

namespace tolvane::gui {

class PackageRunner : public QObject {
    Q_OBJECT

public:
    using Job = std::function<void(package::PackageHost& host)>;

    // `windowHost` is called on the GUI thread only and must outlive this runner.
    PackageRunner(package::PackageHost& windowHost, QObject* parent);
    // Stops the run (see above) without waiting for it.
    ~PackageRunner() override;

    bool isRunning() const { return running_; }
    // Starts `job` on a worker thread; false (and nothing started) while a run is going.
    bool start(Job job);
    // Ends the run at its next progress step; pending and later questions get No or Cancel.
    void requestStop();

    struct Channel;

signals:
    // The run ended: `error` is empty when it ended normally or was stopped, else the text of
    // the error that ended it.
    void finished(const QString& error);

private:
    void workerEnded(const QString& error);

    package::PackageHost& windowHost_;
    std::shared_ptr<Channel> channel_;
    bool running_ = false;
};

}  // namespace tolvane::gui
