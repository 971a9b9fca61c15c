#pragma once
// Carrying out a run command: the checks before the run, Ctrl-C as Stop, the engine with
// the terminal host, and the exit status.

#include "cli/run/RunOptions.h"
#include "core/batch/RenameByPattern.h"
#include "core/batch/RunPlan.h"

#include <QString>

namespace tolvane::cli {

// Fills the plan's output settings from `options`, checks them (UsageError for a refused
// output folder or pattern, or for a question that no terminal could answer), runs it and
// prints the rows and the summary. Returns the exit status.
int ExecuteRun(const QString& command, batch::RunPlan plan, const RunOptions& options);

int ExecuteRename(const QString& command, batch::RenamePlan plan, const RunOptions& options);

}  // namespace tolvane::cli
