// undo: takes the last journalled run back.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "core/batch/RunJournal.h"

namespace tolvane::cli {

namespace {

int RunUndoCommand(const Arguments& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!arguments.positional().isEmpty())
        throw UsageError(
            QStringLiteral("undo takes no argument, not \"%1\"").arg(arguments.positional().first()).toStdString());
    const batch::UndoReport report = batch::UndoLastRun();
    for (const QString& note : report.notes) err << "tolvane-cli undo: " << note << '\n';
    err.flush();
    if (!report.found) {
        err << "tolvane-cli undo: there is no run to undo\n";
        return 1;
    }
    for (const batch::UndoStep& step : report.steps) {
        out << batch::UndoOutcomeText(step.outcome) << '\t' << step.path << '\t' << step.detail << '\n';
        if (step.outcome == batch::UndoStep::Outcome::Refused) {
            out.flush();
            err << "tolvane-cli undo: " << step.path << ": " << step.detail << '\n';
            err.flush();
        }
    }
    return report.refused() == 0 ? 0 : 1;
}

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
