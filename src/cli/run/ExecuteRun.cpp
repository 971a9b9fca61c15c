#include "cli/run/ExecuteRun.h"

#include <malloc.h>

#include <QTextStream>
#include <array>
#include <atomic>
#include <csignal>

#include "cli/CliCommand.h"
#include "cli/run/RowLines.h"
#include "cli/run/TerminalHost.h"
#include "core/batch/RunEngine.h"
#include "core/batch/RunForecast.h"
#include "core/batch/RunJournal.h"
#include "core/batch/SameFile.h"
#include "core/common/Error.h"

namespace tolvane::cli {

namespace {

// Read by the signal handler on whatever thread the signal lands: an atomic, so that the
// handler sees either no target or a whole one.
std::atomic<batch::RunControl*> gInterruptTarget{nullptr};
static_assert(std::atomic<batch::RunControl*>::is_always_lock_free);

constexpr std::array<int, 3> kInterruptSignals{SIGINT, SIGTERM, SIGHUP};
// The signal that stopped the run, 0 when none did: the exit status says it as shells expect.
std::atomic<int> gStoppedBy{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void StopOnInterrupt(int signal) {
    gStoppedBy.store(signal);
    if (batch::RunControl* target = gInterruptTarget.load()) target->stop();  // one lock-free atomic store
    // The next one ends the process at once, in case the files in hand never finish (a read
    // that blocks, a decode that takes too long). sigaction is safe in a signal handler.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (const int signal : kInterruptSignals) sigaction(signal, &byDefault, nullptr);
}

// Ctrl-C, and the SIGTERM of a job system or the SIGHUP of a closing terminal, act as the
// Stop button while the run lasts: the files in hand finish, no temporary stays behind; a
// second one ends the process at once (temporaries are unnamed or cleaned up by the next
// run). The previous actions are back after.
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
            if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
        }
    }
    ~InterruptAsStop() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
        gInterruptTarget = nullptr;
    }
    InterruptAsStop(const InterruptAsStop&) = delete;
    InterruptAsStop& operator=(const InterruptAsStop&) = delete;

private:
    static constexpr std::array<int, 3> kSignals = kInterruptSignals;
    std::array<struct sigaction, kSignals.size()> previous_{};
};

// Without a terminal nothing can be asked: a run whose forecast asks nothing goes ahead; one
// that would ask is refused before any file is touched, naming every row that would ask.
void CheckQuestionsCanBeAsked(const batch::RunPlan& plan) {
    if (CanAskOnTerminal()) return;
    const batch::RunForecast forecast = batch::ForecastRun(plan);
    const QList<int> asking = forecast.askingRows();
    if (asking.isEmpty()) return;
    QString text =
        QStringLiteral("there is no terminal to ask on, and the run would ask about %1 file(s):").arg(asking.size());
    bool format = false;
    bool overwrite = false;
    for (const int row : asking) {
        const QString& source = plan.sources[row];
        if (forecast.rows[static_cast<size_t>(row)].action == batch::ForecastRow::Action::AskFormat) {
            format = true;
            text += QStringLiteral("\n  %1: \"%2\" is not an available output format")
                        .arg(source, batch::FormatQueryLabel(source).mid(1).chopped(1));
        } else {
            overwrite = true;
            text += QStringLiteral("\n  %1: its output %2 exists")
                        .arg(source, forecast.rows[static_cast<size_t>(row)].output);
        }
    }
    if (format) text += QStringLiteral("\ngive --default-format EXT for the formats");
    if (overwrite) text += QStringLiteral("\nchoose --overwrite overwrite, rename or skip for the existing files");
    throw UsageError(text.toStdString());
}

// With no output folder the outputs go beside their sources. A policy from the settings file
// was chosen for the windows' output folder: under it no source is replaced by its own output;
// only --overwrite given on the command line says so.
void CheckSourcesAreKept(const batch::RunPlan& plan, const RunOptions& options) {
    if (!plan.outputsBesideSources || options.policyGiven || plan.policy != settings::OverwritePolicy::Overwrite)
        return;
    const batch::RunForecast forecast = batch::ForecastRun(plan);
    QStringList replaced;
    for (size_t row = 0; row < forecast.rows.size(); ++row) {
        const batch::ForecastRow& planned = forecast.rows[row];
        const QString& source = plan.sources[static_cast<int>(row)];
        if (planned.writes() && batch::IsSameFile(planned.output, source)) replaced << source;
    }
    if (replaced.isEmpty()) return;
    throw UsageError(QStringLiteral("no output folder is set, so the outputs go beside their sources, and %1 "
                                    "file(s) would replace their source:\n  %2\ngive -o DIR, or choose "
                                    "--overwrite overwrite, rename or skip")
                         .arg(replaced.size())
                         .arg(replaced.join(QStringLiteral("\n  ")))
                         .toStdString());
}

void ThrowIfRefused(const batch::RunCheck& check, const batch::RunPlan& plan) {
    if (check.passed()) return;
    const QString subject =
        check.failedField == batch::RunCheck::OutputFolder ? plan.outputFolder : plan.collisionPattern;
    throw UsageError(QStringLiteral("%1 (\"%2\")").arg(check.message, subject).toStdString());
}

// Prints a forecast of the rows of `sources`. A collision within the run is told on stderr too.
int PrintForecast(const QString& command, const QStringList& sources, const batch::RunForecast& forecast,
                  const RunOptions& options) {
    const RowLines lines(options.json);
    QTextStream out(stdout);
    QTextStream err(stderr);
    for (size_t row = 0; row < forecast.rows.size(); ++row) {
        const batch::ForecastRow& planned = forecast.rows[row];
        const QString& source = sources[static_cast<int>(row)];
        if (planned.earlierRow >= 0)
            err << "tolvane-cli " << command << ": " << source << ": its output name is also written by "
                << sources[planned.earlierRow] << "\n";
        err.flush();
        out << lines.forecastRow(static_cast<int>(row), planned, source);
        out.flush();
    }
    out << lines.forecastSummary(forecast);
    return 0;
}

// The files are written whatever becomes of the journal: a journal that cannot be saved is
// told, and only undo is lost.
void SaveJournal(const QString& command, batch::RunJournal& journal) {
    try {
        journal.save();
    } catch (const Error& e) {
        QTextStream(stderr) << "tolvane-cli " << command << ": the run cannot be undone: " << e.message() << "\n";
    }
}

// Every thread allocates its frames from the one main heap, which keeps freed memory (the
// thresholds main() raises); a thread's own arena would hand whole frames back to the
// system and touch fresh pages for the next file, which costs far more here than the
// occasional wait for the heap's lock.
void ShareOneHeap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace

int ExecuteRun(const QString& command, const batch::RunOperation& operation, const RunOptions& options) {
    const QStringList& sources = options.inputs.sources;
    const batch::RunOutput output{options.outputFolder,
                                  options.policy,
                                  options.collisionPattern,
                                  options.formatDefaults,
                                  options.photo,
                                  options.inputs.subfolders,
                                  true};
    if (options.dryRun) {
        // The forecast alone; nothing is touched.
        const batch::CheckedRun run = batch::PlanRun(operation, sources, output, batch::RunMode::DryRun);
        ThrowIfRefused(run.check, run.plan);
        CheckSourcesAreKept(run.plan, options);
        return PrintForecast(command, run.plan.sources, batch::ForecastRun(run.plan), options);
    }
    batch::CheckedRun run =
        batch::PlanRun(operation, sources, output, batch::RunMode::Run, [&](const batch::RunPlan& planned) {
            CheckSourcesAreKept(planned, options);
            CheckQuestionsCanBeAsked(planned);
        });
    ThrowIfRefused(run.check, run.plan);
    batch::RunPlan& plan = run.plan;
    plan.jobs = options.jobs;
    plan.keepGoing = options.keepGoing;
    plan.verify = options.verify;

    ShareOneHeap();
    batch::RunJournal journal(command, options.trash);
    plan.journal = &journal;
    batch::RunControl control;
    TerminalHost host(command, plan.sources, options.settingsPath, !options.quiet, options.json, control);
    InterruptAsStop interrupt(control);
    const batch::RunSummary summary = batch::RunBatch(plan, control, host);
    SaveJournal(command, journal);
    const int status = host.finish(summary);
    // Stopped by Ctrl-C (or SIGTERM, SIGHUP): 128 + the signal, as a killed program would give,
    // so that a script's loop stops too.
    const int signal = gStoppedBy.load();
    return signal != 0 && summary.end == batch::RunEnd::Stopped ? 128 + signal : status;
}

int ExecuteRename(const QString& command, batch::RenamePlan plan, const RunOptions& options) {
    plan.keepGoing = options.keepGoing;
    if (const QString problem = batch::RenamePatternProblem(plan.currentPattern()); !problem.isEmpty())
        throw UsageError(problem.toStdString());
    if (options.dryRun) return PrintForecast(command, plan.sources, batch::ForecastRename(plan), options);
    batch::RunJournal journal(command, false);
    plan.journal = &journal;
    batch::RunControl control;
    TerminalHost host(command, plan.sources, options.settingsPath, !options.quiet, options.json, control);
    InterruptAsStop interrupt(control);
    const batch::RunSummary summary = batch::RunRename(plan, control, host);
    SaveJournal(command, journal);
    const int status = host.finish(summary);
    // Stopped by Ctrl-C (or SIGTERM, SIGHUP): 128 + the signal, as a killed program would give,
    // so that a script's loop stops too.
    const int signal = gStoppedBy.load();
    return signal != 0 && summary.end == batch::RunEnd::Stopped ? 128 + signal : status;
}

}  // namespace tolvane::cli
