#pragma once
// Carrying out a run command: the checks before the run, Ctrl-C as Stop, the engine with
// the terminal host, and the exit status.

#include <QString>

#include "cli/run/RunOptions.h"
#include "core/batch/PlanRun.h"
#include "core/batch/RenameByPattern.h"

namespace tolvane::cli {

// Plans `operation` over the inputs of `options` with the output settings of `options`, checks the plan
// (UsageError for a refused output folder or pattern, or, without a terminal, for a run that
// would ask a question), runs it and prints the rows and the summary. With --dry-run it
// prints the forecast of each row instead and touches nothing. Returns the exit status.
int ExecuteRun(const QString& command, const batch::RunOperation& operation, const RunOptions& options);

int ExecuteRename(const QString& command, batch::RenamePlan plan, const RunOptions& options);

}  // namespace tolvane::cli
