#include "cli/run/ExecuteRun.h"

#include "cli/CliCommand.h"
#include "cli/run/TerminalHost.h"
#include "core/batch/RunChecks.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/OutputFormats.h"

#include <csignal>
#include <malloc.h>

namespace tolvane::cli {

namespace {

batch::RunControl* gInterruptTarget = nullptr;

extern "C" void StopOnInterrupt(int) {
    if (gInterruptTarget)
        gInterruptTarget->stop();  // one lock-free atomic store
}

// Ctrl-C acts as the Stop button while the run lasts; the default action is back after.
class InterruptAsStop {
public:
    explicit InterruptAsStop(batch::RunControl& control) {
        gInterruptTarget = &control;
        struct sigaction action {};
        action.sa_handler = StopOnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptAsStop() {
        sigaction(SIGINT, &previous_, nullptr);
        gInterruptTarget = nullptr;
    }

private:
    struct sigaction previous_ {};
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
