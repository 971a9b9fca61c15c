#include "gui/common/BatchRunner.h"

namespace tolvane::gui {

BatchRunner::BatchRunner(RunQuestions& questions, QObject* parent)
    : QObject(parent),
      questions_(questions),
      controller_(std::make_unique<batch::RunController>(static_cast<batch::RunHost&>(*this))) {
    qRegisterMetaType<batch::RowStatus>();
    qRegisterMetaType<batch::RunSummary>();
}

BatchRunner::~BatchRunner() {
    stopRequested_ = true;
    controller_.reset();  // stops the run and cuts it off from this object
}

bool BatchRunner::launch(batch::RunController::Run run) {
    stopRequested_ = false;
    return controller_->start(std::move(run));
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
    if (!isRunning()) return;
    stopRequested_ = true;
    controller_->requestStop();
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

void BatchRunner::runEnded(const batch::RunSummary& summary) { emit finished(summary); }

}  // namespace tolvane::gui
