#include "cli/run/ExecuteRun.h"

#include "cli/CliCommand.h"
#include "cli/run/TerminalHost.h"
#include "core/batch/RunChecks.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/OutputFormats.h"

#include <array>
#include <atomic>
#include <csignal>
#include <malloc.h>

namespace tolvane::cli {

namespace {

// Read by the signal handler on whatever thread the signal lands: an atomic, so that the
// handler sees either no target or a whole one.
std::atomic<batch::RunControl*> gInterruptTarget{nullptr};
static_assert(std::atomic<batch::RunControl*>::is_always_lock_free);

extern "C" void StopOnInterrupt(int) {
    if (batch::RunControl* target = gInterruptTarget.load())
        target->stop();  // one lock-free atomic store
}

// Ctrl-C, and the SIGTERM of a job system or the SIGHUP of a closing terminal, act as the
// Stop button while the run lasts: the files in hand finish, no temporary stays behind. The
// previous actions are back after.
class InterruptAsStop {
public:
    explicit InterruptAsStop(batch::RunControl& control) {
        gInterruptTarget = &control;
        struct sigaction action {};
        action.sa_handler = StopOnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            // A signal ignored when we started (nohup, a background job) stays ignored.
            if (previous_[i].sa_handler != SIG_IGN)
                sigaction(kSignals[i], &action, nullptr);
        }
    }
    ~InterruptAsStop() {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
        gInterruptTarget = nullptr;
    }
    InterruptAsStop(const InterruptAsStop&) = delete;
    InterruptAsStop& operator=(const InterruptAsStop&) = delete;

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, kSignals.size()> previous_{};
};

// Questions need a terminal; without one the run is refused before any file is touched.
void CheckQuestionsCanBeAsked(const batch::RunPlan& plan) {
    if (CanAskOnTerminal())
        return;
    if (plan.policy == settings::OverwritePolicy::Query)
        throw UsageError("--overwrite ask needs a terminal to ask on; choose --overwrite overwrite, rename or skip");
    if (plan.fixedExtension || plan.formatDefaults.neverAsk)
        return;
    for (const QString& source : plan.sources)
        if (!imaging::IsAvailableOutputFormat(source))
            throw UsageError(QStringLiteral("%1: \"%2\" is not an available output format, and there is no terminal "
                                            "to ask on; give --default-format EXT")
                                 .arg(source, batch::FormatQueryLabel(source).mid(1).chopped(1))
                                 .toStdString());
}

// Every thread allocates its frames from the one main heap, which keeps freed memory (the
// thresholds main() raises); a thread's own arena would hand whole frames back to the
// system and touch fresh pages for the next file, which costs far more here than the
// occasional wait for the heap's lock.
void ShareOneHeap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace

int ExecuteRun(const QString& command, batch::RunPlan plan, const RunOptions& options) {
    plan.outputFolder = options.outputFolder;
    plan.policy = options.policy;
    plan.collisionPattern = options.collisionPattern;
    plan.formatDefaults = options.formatDefaults;
    plan.jobs = options.jobs;
    plan.keepGoing = options.keepGoing;
    CheckQuestionsCanBeAsked(plan);
    const batch::RunCheck check = batch::CheckBeforeRun(plan.policy, plan.collisionPattern, plan.outputFolder);
    if (!check.passed()) {
        const QString subject = check.failedField == batch::RunCheck::OutputFolder ? plan.outputFolder : plan.collisionPattern;
        throw UsageError(QStringLiteral("%1 (\"%2\")").arg(check.message, subject).toStdString());
    }

    ShareOneHeap();
    batch::RunControl control;
    TerminalHost host(command, plan.sources, options.settingsPath, !options.quiet, control);
    InterruptAsStop interrupt(control);
    const batch::RunSummary summary = batch::RunBatch(plan, control, host);
    return host.finish(summary);
}

int ExecuteRename(const QString& command, batch::RenamePlan plan, const RunOptions& options) {
    plan.keepGoing = options.keepGoing;
    batch::RunControl control;
    TerminalHost host(command, plan.sources, options.settingsPath, !options.quiet, control);
    InterruptAsStop interrupt(control);
    const batch::RunSummary summary = batch::RunRename(plan, control, host);
    return host.finish(summary);
}

}  // namespace tolvane::cli
