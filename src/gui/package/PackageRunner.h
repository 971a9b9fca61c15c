#pragma once
// Runs one pack or unpack run at a time off the GUI thread (a BackgroundJob) and carries the
// run's host calls (messages, questions, the password, progress, the busy cursor) to the GUI
// thread through the job's bridge (QueuedPackageHost), where `windowHost` answers them.
//
// The GUI thread never waits for the worker: the worker waits for the GUI's answers. After
// requestStop() (the window closes) or the runner's destruction, a pending or later
// question is answered as No or Cancel, messages are no longer shown, and the run ends at
// its next progress step (between images). A run that is stopping when the program quits
// still finishes its current image cleanly (main() waits for detached jobs).
//
// Use:
//     runner_ = new PackageRunner(windowHost, this);
//     connect(runner_, &PackageRunner::finished, this, &MyWindow::runFinished);
//     runner_->start([request](package::PackageHost& host) { package::RunPack(request, host); });

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "core/common/BackgroundJob.h"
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

    bool isRunning() const { return job_.running(); }
    // Starts `job` on a worker thread; false (and nothing started) while a run is going.
    bool start(Job job);
    // Ends the run at its next progress step; pending and later questions get No or Cancel.
    void requestStop();

signals:
    // The run ended: `error` is empty when it ended normally or was stopped, else the text of
    // the error that ended it.
    void finished(const QString& error);

private:
    package::PackageHost& windowHost_;
    std::shared_ptr<std::atomic<bool>> stopped_;
    QString error_;  // of the run going on, set through its bridge before it ends
    BackgroundJob job_;
};

}  // namespace tolvane::gui
