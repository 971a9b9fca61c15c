// undo: takes the last journalled run back.

#include "cli/CliCommand.h"
#include "cli/run/TextOutput.h"
#include "core/batch/RunJournal.h"

namespace tolvane::cli {

namespace {

int RunUndoCommand(const Arguments& arguments) {
    // Any positional argument is refused, and only the first one is named in the message.
    if (!arguments.positional().isEmpty())
        throw UsageError(
            QStringLiteral("undo takes no argument, not \"%1\"").arg(arguments.positional().first()).toStdString());
    const batch::UndoReport report = batch::UndoLastRun();
    // Notes are printed before anything else, even when no run is found, so a journal that was
    // moved aside is still reported.
    for (const QString& note : report.notes) WriteText(stderr, QStringLiteral("tolvane-cli undo: %1\n").arg(note));
    // Having nothing to undo counts as a failure and gives exit status 1, not the usage status 2.
    if (!report.found) {
        WriteText(stderr, QStringLiteral("tolvane-cli undo: there is no run to undo\n"));
        return 1;
    }
    for (const batch::UndoStep& step : report.steps) {
        // Each step becomes one tab-separated row on stdout. A refused step is also written to
        // stderr, so it is seen even when stdout goes to a script.
        WriteText(stdout,
                  QStringLiteral("%1\t%2\t%3\n").arg(batch::UndoOutcomeText(step.outcome), step.path, step.detail));
        if (step.outcome == batch::UndoStep::Outcome::Refused)
            WriteText(stderr, QStringLiteral("tolvane-cli undo: %1: %2\n").arg(step.path, step.detail));
    }
    // Exit status 0 only when no step was refused.
    return report.refused() == 0 ? 0 : 1;
}

// An empty table means the parser accepts only -h and --help; any other option is a UsageError.
const CliRegistration kUndo({"undo", "take the last run back", false, RunUndoCommand, "",
                             "Takes the last run back, latest change first: removes the files it created, puts back\n"
                             "the files it replaced (when the run kept them in the Trash with --trash) and renames\n"
                             "back the files it renamed. A file changed since the run is left alone and reported.\n"
                             "Prints STATUS<TAB>PATH<TAB>DETAIL per file, STATUS one of Removed, Restored,\n"
                             "Renamed-back, Refused. A run journal that cannot be read is moved aside (named on\n"
                             "stderr) and the run before it is taken back; a run still going is not taken back.\n"
                             "Exit status: 0 when everything was taken back, 1 otherwise.",
                             [] { return OptionTable{}; }});

}  // namespace

}  // namespace tolvane::cli
