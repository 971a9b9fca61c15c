#pragma once
// For a pack or unpack run off the window's thread: forwards every host call through a
// ThreadBridge to the window's thread, where the window's host answers it. Messages and
// questions wait for the window; progress and the busy cursor are queued.
//
// Stopping is the window's: it sets `stopped` and cancels the bridge's questions, so a
// pending or later question is answered No or Cancel and messages are no longer shown; the
// run ends at its next progress step by throwing RunStopped, which whoever runs it catches.

#include <atomic>
#include <memory>

#include "core/common/ThreadBridge.h"
#include "core/package/PackageRuns.h"

namespace tolvane::package {

struct RunStopped {};

class QueuedPackageHost : public PackageHost {
public:
    // `target` lives on the bridge owner's thread and must stay valid until the bridge
    // detaches.
    QueuedPackageHost(ThreadBridge& bridge, PackageHost& target, std::shared_ptr<const std::atomic<bool>> stopped)
        : bridge_(bridge), target_(&target), stopped_(std::move(stopped)) {}

    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    std::optional<QString> AskPassword() override;
    void ShowProgress(int position, int maximum) override;
    void HideProgress() override;
    void SetBusy(bool busy) override;

private:
    ThreadBridge& bridge_;
    PackageHost* target_;
    std::shared_ptr<const std::atomic<bool>> stopped_;
};

}  // namespace tolvane::package
