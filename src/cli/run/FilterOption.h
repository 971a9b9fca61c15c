#pragma once
// The resample filter of the resize command and of process's resize step.

#include "cli/run/Arguments.h"
#include "core/imaging/ops/Resize.h"

namespace tolvane::cli {

// --filter nearest|smooth; nearest when it is not given, UsageError for another value.
imaging::ops::ResampleFilter ReadResampleFilter(const Arguments& arguments);

// The --filter option, for a command's option table.
OptionSpec FilterOption();

}  // namespace tolvane::cli
