#include "core/batch/QueuedRunHost.h"

#include <QMetaObject>
#include <QThread>

namespace tolvane::batch {

template <class Call>
void QueuedRunHost::post(Call call) {
    if (!context_)
        return;
    QMetaObject::invokeMethod(context_.data(), std::move(call), Qt::QueuedConnection);
}

// A question cannot be queued and forgotten: wait for it, unless we are on the window's
// thread already (waiting there would never return).
template <class Call>
void QueuedRunHost::wait(Call call) {
    if (!context_)
        return;
    const Qt::ConnectionType type =
        QThread::currentThread() == context_->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    QMetaObject::invokeMethod(context_.data(), std::move(call), type);
}

FormatAnswer QueuedRunHost::askOutputFormat(int row, const QString& source, const QString& label) {
    FormatAnswer answer;  // a window gone before it answered counts as Cancel
    wait([&] { answer = target_.askOutputFormat(row, source, label); });
    return answer;
}

OverwriteAnswer QueuedRunHost::askOverwrite(int row, const QString& outputPath) {
    OverwriteAnswer answer = OverwriteAnswer::Cancel;
    wait([&] { answer = target_.askOverwrite(row, outputPath); });
    return answer;
}

void QueuedRunHost::rowHandled(int row, RowStatus status, const QString& outputPath) {
    post([&target = target_, row, status, outputPath] { target.rowHandled(row, status, outputPath); });
}

void QueuedRunHost::progressChanged(int finished, int percent) {
    post([&target = target_, finished, percent] { target.progressChanged(finished, percent); });
}

void QueuedRunHost::fileFailed(int row, const QString& message) {
    post([&target = target_, row, message] { target.fileFailed(row, message); });
}

void QueuedRunHost::runEnded(const RunSummary& summary) {
    post([&target = target_, summary] { target.runEnded(summary); });
}

}  // namespace tolvane::batch
