/*
 * Forwards each RunHost call to the target host through the ThreadBridge. The two questions block
 * on bridge_.ask and fall back to a given answer, while the five reports go through bridge_.post
 * and return at once. Each lambda captures the target pointer and copies of the arguments, so
 * nothing refers to the caller's stack when it runs on the other thread.
 */
#include "core/batch/QueuedRunHost.h"

namespace tolvane::batch {

FormatAnswer QueuedRunHost::askOutputFormat(int row, const QString& source, const QString& label) {
    return bridge_.ask<FormatAnswer>(
        FormatAnswer{}, [target = target_, row, source, label] { return target->askOutputFormat(row, source, label); });
}

OverwriteAnswer QueuedRunHost::askOverwrite(int row, const QString& outputPath) {
    return bridge_.ask<OverwriteAnswer>(
        OverwriteAnswer::Cancel, [target = target_, row, outputPath] { return target->askOverwrite(row, outputPath); });
}

void QueuedRunHost::rowNoted(int row, const QString& note) {
    // Posted without waiting; the report runs later on the target's thread.
    bridge_.post([target = target_, row, note] { target->rowNoted(row, note); });
}

void QueuedRunHost::rowHandled(int row, RowStatus status, const QString& outputPath) {
    bridge_.post([target = target_, row, status, outputPath] { target->rowHandled(row, status, outputPath); });
}

void QueuedRunHost::progressChanged(int finished, int percent) {
    bridge_.post([target = target_, finished, percent] { target->progressChanged(finished, percent); });
}

void QueuedRunHost::fileFailed(int row, const QString& message) {
    bridge_.post([target = target_, row, message] { target->fileFailed(row, message); });
}

void QueuedRunHost::runEnded(const RunSummary& summary) {
    bridge_.post([target = target_, summary] { target->runEnded(summary); });
}

}  // namespace tolvane::batch
