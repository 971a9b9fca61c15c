#pragma once
// Carrying out a run command: the checks before the run, Ctrl-C as Stop, the engine with
// the terminal host, and the exit status.

#include <QString>

#include "cli/run/RunOptions.h"
#include "core/batch/RenameByPattern.h"
#include "core/batch/RunPlan.h"

namespace tolvane::cli {

// Fills the plan's output settings from `options`, checks them (UsageError for a refused
// output folder or pattern, or, without a terminal, for a run that would ask a question),
// runs it and prints the rows and the summary. With --dry-run it prints the forecast of each
// row instead and touches nothing. Returns the exit status.
int ExecuteRun(const QString& command, batch::RunPlan plan, const RunOptions& options);

int ExecuteRename(const QString& command, batch::RenamePlan plan, const RunOptions& options);

}  // namespace tolvane::cli
