/*
 * Runs each batch or rename plan through a RunController that this object serves as host, passing
 * every report on as a Qt signal and every question to the window's RunQuestions. A start wraps
 * the plan in a callable that puts a JournalSavingHost between the engine and the host it is
 * handed, so the journal is saved before the end is reported. Stop and the destructor raise
 * stopRequested_, which turns any question asked afterwards, or answered after the stop, into
 * Cancel; asking_ tells stop whether a dialog is up to be closed.
 */
#include "gui/common/BatchRunner.h"

#include "core/common/Error.h"

namespace tolvane::gui {

namespace {

// Passes a run's reports on, saving its journal just before the end is reported: on the
// run's own thread, after its last entry, and before the window hears that it is over.
class JournalSavingHost : public batch::RunHost {
public:
    JournalSavingHost(batch::RunHost& host, batch::RunJournal* journal) : host_(host), journal_(journal) {}

    batch::FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override {
        return host_.askOutputFormat(row, source, label);
    }
    batch::OverwriteAnswer askOverwrite(int row, const QString& outputPath) override {
        return host_.askOverwrite(row, outputPath);
    }
    void rowNoted(int row, const QString& note) override { host_.rowNoted(row, note); }
    void rowHandled(int row, batch::RowStatus status, const QString& outputPath) override {
        host_.rowHandled(row, status, outputPath);
    }
    void progressChanged(int finished, int percent) override { host_.progressChanged(finished, percent); }
    void fileFailed(int row, const QString& message) override { host_.fileFailed(row, message); }
    // A journal that fails to save is reported as row -1 and does not keep the end from being
    // forwarded, so the host always hears runEnded after the save attempt; with no journal the end
    // is forwarded straight away.
    void runEnded(const batch::RunSummary& summary) override {
        if (journal_) {
            try {
                journal_->save();
            } catch (const Error& e) {
                // The files are written either way; only taking the run back is lost.
                host_.fileFailed(-1, QStringLiteral("This run cannot be undone: ") + e.message());
            }
        }
        host_.runEnded(summary);
    }

private:
    batch::RunHost& host_;
    batch::RunJournal* journal_;
};

}  // namespace

BatchRunner::BatchRunner(RunQuestions& questions, QObject* parent)
    : QObject(parent),
      questions_(questions),
      controller_(std::make_unique<batch::RunController>(static_cast<batch::RunHost&>(*this))) {
    // Registered so these types can be carried by queued signal connections from one thread to
    // another.
    qRegisterMetaType<batch::RowStatus>();
    qRegisterMetaType<batch::RunSummary>();
}

BatchRunner::~BatchRunner() {
    // Raised before the controller is torn down, so a question reaching this object during the
    // teardown is answered Cancel without opening a dialog.
    stopRequested_ = true;
    controller_.reset();  // stops the run and cuts it off from this object
}

bool BatchRunner::launch(batch::RunController::Run run) {
    stopRequested_ = false;
    return controller_->start(std::move(run));
}

bool BatchRunner::start(batch::RunPlan plan, std::shared_ptr<batch::RunJournal> journal) {
    // Copied before the plan is moved into the callable, since the signal below still needs the
    // list.
    const QStringList sources = plan.sources;
    const bool started = launch(
        [plan = std::move(plan), journal = std::move(journal)](batch::RunControl& control, batch::RunHost& host) {
            JournalSavingHost saving(host, journal.get());
            batch::RunBatch(plan, control, saving);
        });
    // Emitted only when the controller took the run, so a refused start reports nothing at all.
    if (started) emit runStarted(sources, false);
    return started;
}

bool BatchRunner::startRename(batch::RenamePlan plan, std::shared_ptr<batch::RunJournal> journal) {
    const QStringList sources = plan.sources;
    const bool started = launch(
        [plan = std::move(plan), journal = std::move(journal)](batch::RunControl& control, batch::RunHost& host) {
            JournalSavingHost saving(host, journal.get());
            batch::RunRename(plan, control, saving);
        });
    if (started) emit runStarted(sources, true);
    return started;
}

void BatchRunner::stop() {
    if (!isRunning()) return;
    stopRequested_ = true;
    controller_->requestStop();
    // Only a question actually on screen is closed; whatever it answers is then dropped by the
    // stopRequested_ check in the asking method.
    if (asking_) questions_.cancelOpenQuestion();
}

batch::FormatAnswer BatchRunner::askOutputFormat(int, const QString&, const QString& label) {
    if (stopRequested_) return {};
    asking_ = true;
    batch::FormatAnswer answer = questions_.askOutputFormat(label);
    asking_ = false;
    // A stop that came while the dialog was up wins: the user's choice is dropped and a
    // default-constructed answer goes back.
    return stopRequested_ ? batch::FormatAnswer{} : answer;
}

batch::OverwriteAnswer BatchRunner::askOverwrite(int, const QString& outputPath) {
    if (stopRequested_) return batch::OverwriteAnswer::Cancel;
    asking_ = true;
    const batch::OverwriteAnswer answer = questions_.askOverwrite(outputPath);
    asking_ = false;
    return stopRequested_ ? batch::OverwriteAnswer::Cancel : answer;
}

void BatchRunner::rowNoted(int row, const QString& note) { emit rowNoteReported(row, note); }

void BatchRunner::rowHandled(int row, batch::RowStatus status, const QString& outputPath) {
    emit rowReported(row, status, outputPath);
}

void BatchRunner::progressChanged(int finished, int percent) { emit progressReported(finished, percent); }

void BatchRunner::fileFailed(int row, const QString& message) { emit failureReported(row, message); }

void BatchRunner::runEnded(const batch::RunSummary& summary) { emit finished(summary); }

}  // namespace tolvane::gui
