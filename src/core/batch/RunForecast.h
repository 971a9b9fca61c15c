#pragma once
// A dry run: what a run would do to each row, worked out without reading or writing any
// file, from the same decisions the engine makes (RunDecisions.h). Paths written by earlier
// rows count as existing, exactly as in the run.
//
// What it cannot know: whether a file reads and writes without error (a row forecast to be
// written may fail, and with keepGoing a failed row's path is then free for later rows), and
// the answers to questions. A row whose format would be asked about has no output path; a
// later row that needs the question is forecast to ask too, though an answer with "never
// ask again" would spare it. Files changed by others between the forecast and the run are
// not foreseen either.
//
// The windows use it for their "Check" button (fill the progress list without running) and
// the command line for --dry-run and for refusing, without a terminal, a run that would ask.

#include <QList>
#include <QString>
#include <vector>

#include "core/batch/RunPlan.h"

namespace tolvane::batch {

struct ForecastRow {
    enum class Action {
        Write,         // a new file
        Overwrite,     // replaces an existing file (or one an earlier row writes)
        Rename,        // the output exists: written under the collision name instead
        Skip,          // the output exists and the policy skips it
        AskFormat,     // the source's format cannot be written: the user is asked which to use
        AskOverwrite,  // the output exists: the user is asked whether to replace it
    };
    Action action = Action::Write;
    // Write, Overwrite, Rename: the path written. Skip, AskOverwrite: the existing file.
    // AskFormat: empty.
    QString output;
    // The earlier row of this run that writes this row's output name, or the collision name
    // it is renamed to (a collision within the run), or -1.
    int earlierRow = -1;

    bool asks() const { return action == Action::AskFormat || action == Action::AskOverwrite; }
    bool writes() const { return action == Action::Write || action == Action::Overwrite || action == Action::Rename; }
};

struct RunForecast {
    std::vector<ForecastRow> rows;  // one per source, in list order

    int count(ForecastRow::Action action) const;
    // The rows that would ask a question, in list order.
    QList<int> askingRows() const;
};

RunForecast ForecastRun(const RunPlan& plan);

// The same for a rename run: Rename with the new name (also for a file that has it already,
// which the run leaves as it is), or Skip when a file of the new name is there (an earlier
// row's new name counts; a name an earlier row gives up is free).
struct RenamePlan;
RunForecast ForecastRename(const RenamePlan& plan);

// The status a dry run shows for an action: "Would-write", "Would-overwrite", "Would-rename",
// "Would-skip", "Would-ask-format" or "Would-ask-overwrite".
QString ForecastActionText(ForecastRow::Action action);

}  // namespace tolvane::batch
