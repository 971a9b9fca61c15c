#include "gui/common/BatchRunner.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/batch/QueuedRunHost.h"

namespace tolvane::gui {

BatchRunner::BatchRunner(RunQuestions& questions, QObject* parent) : QObject(parent), questions_(questions) {
    qRegisterMetaType<batch::RowStatus>();
    qRegisterMetaType<batch::RunSummary>();
}

BatchRunner::~BatchRunner() {
    if (!thread_) return;
    control_.stop();
    stopRequested_ = true;
    // The worker may be waiting for a question or report queued to this object: dropping
    // those events releases it (a question then counts as Cancel), until it has ended.
    while (!thread_->wait(20)) QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    delete thread_.data();
}

template <class Work>
bool BatchRunner::launch(Work work) {
    if (running_) return false;
    if (thread_) {  // the previous run's thread has ended (runEnded was its last call)
        thread_->wait();
        delete thread_.data();
    }
    running_ = true;
    stopRequested_ = false;
    control_.beginRun();
    thread_ = QThread::create([this, work = std::move(work)]() mutable {
        batch::QueuedRunHost host(this, *this);
        work(control_, host);
    });
    thread_->start();
    return true;
}

bool BatchRunner::start(batch::RunPlan plan) {
    return launch([plan = std::move(plan)](batch::RunControl& control, batch::RunHost& host) {
        batch::RunBatch(plan, control, host);
    });
}

bool BatchRunner::startRename(batch::RenamePlan plan) {
    return launch([plan = std::move(plan)](batch::RunControl& control, batch::RunHost& host) {
        batch::RunRename(plan, control, host);
    });
}

void BatchRunner::stop() {
    if (!running_) return;
    stopRequested_ = true;
    control_.stop();
    if (asking_) questions_.cancelOpenQuestion();
}

batch::FormatAnswer BatchRunner::askOutputFormat(int, const QString&, const QString& label) {
    if (stopRequested_) return {};
    asking_ = true;
    batch::FormatAnswer answer = questions_.askOutputFormat(label);
    asking_ = false;
    return stopRequested_ ? batch::FormatAnswer{} : answer;
}

batch::OverwriteAnswer BatchRunner::askOverwrite(int, const QString& outputPath) {
    if (stopRequested_) return batch::OverwriteAnswer::Cancel;
    asking_ = true;
    const batch::OverwriteAnswer answer = questions_.askOverwrite(outputPath);
    asking_ = false;
    return stopRequested_ ? batch::OverwriteAnswer::Cancel : answer;
}

void BatchRunner::rowHandled(int row, batch::RowStatus status, const QString& outputPath) {
    emit rowReported(row, status, outputPath);
}

void BatchRunner::progressChanged(int finished, int percent) { emit progressReported(finished, percent); }

void BatchRunner::fileFailed(int row, const QString& message) { emit failureReported(row, message); }

void BatchRunner::runEnded(const batch::RunSummary& summary) {
    running_ = false;
    emit finished(summary);
}

}  // namespace tolvane::gui
