#pragma once
// The two decisions a run makes for each row before anything is written, shared by the run
// engine and by the dry run (DryRun.h), so that a plan shown beforehand and the run that
// follows cannot disagree.

#include <QString>
#include <optional>

#include "core/batch/OutputPaths.h"
#include "core/batch/RunPlan.h"

namespace tolvane::batch {

// The output extension of a row: the run's fixed one, else the source's own when it can be
// written, else the default when never-ask is on; nothing when the user must be asked.
std::optional<QString> DecideOutputExtension(const RunPlan& plan, const QString& source,
                                             const FormatDefaults& defaults);

// True when a row's output is known, before its source is read, to be written in a format
// that keeps transparency: the read then keeps it too. A row whose format is asked for later is
// read without it.
bool ReadKeepsAlpha(const RunPlan& plan, const QString& source);

// What the overwrite policy makes of a row's output. `claimedByEarlierRow`: an earlier row of
// this run writes the plain output path, which then counts as existing whether or not it is
// on disk yet. `claimed` tells the same of any other path (a collision name).
struct OutputDecision {
    OverwriteDecision decision;
    QString plainPath;    // folder + base name + extension, before any renaming
    bool exists = false;  // plainPath is on disk or claimed by an earlier row
};
OutputDecision DecideOutput(const RunPlan& plan, int row, const QString& extension, bool claimedByEarlierRow,
                            const PathTaken& claimed);

// The folder a row's output goes to: the run's output folder, below it the row's own
// subfolder, or the source's own folder for a run that writes beside its sources.
QString OutputFolderOf(const RunPlan& plan, int row);

}  // namespace tolvane::batch
