/*
 * Forwards each PackageHost call to the target host on the bridge owner's thread: messages and
 * questions wait for their answer through ask, progress and the busy cursor are queued through
 * post.
 */
#include "core/package/QueuedPackageHost.h"

namespace tolvane::package {

void QueuedPackageHost::ShowMessage(const QString& text) {
    // Waits until the message is closed, as the run would beside its window.
    bridge_.ask<bool>(false, [target = target_, text] {
        target->ShowMessage(text);
        return true;
    });
}

bool QueuedPackageHost::AskYesNo(const QString& text) {
    return bridge_.ask<bool>(false, [target = target_, text] { return target->AskYesNo(text); });
}

std::optional<QString> QueuedPackageHost::AskPassword() {
    return bridge_.ask<std::optional<QString>>(std::nullopt, [target = target_] { return target->AskPassword(); });
}

void QueuedPackageHost::ShowProgress(int position, int maximum) {
    // A stop is noticed only here, at a progress step, by throwing RunStopped.
    if (*stopped_) throw RunStopped{};
    bridge_.post([target = target_, position, maximum] { target->ShowProgress(position, maximum); });
}

void QueuedPackageHost::HideProgress() {
    bridge_.post([target = target_] { target->HideProgress(); });
}

void QueuedPackageHost::SetBusy(bool busy) {
    bridge_.post([target = target_, busy] { target->SetBusy(busy); });
}

}  // namespace tolvane::package
