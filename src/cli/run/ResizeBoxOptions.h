#pragma once
// The box modes of the resize command and of process's resize step: --mode (fit, long,
// short, fill), --side, --shrink-only and --enlarge, behind a prefix in process
// ("--resize-mode").

#include <QString>

#include "cli/run/Arguments.h"
#include "core/imaging/ops/Resize.h"

namespace tolvane::cli {

// The options, for a command's option table.
OptionTable ResizeBoxOptionTable(const QString& prefix = {});

// Sets params.mode to the box mode given (leaving it when --mode is not), params.side and
// params.shrinkOnly. UsageError for an unknown mode, --side without a long or short mode, or
// both --shrink-only and --enlarge.
void ReadResizeBoxOptions(const Arguments& arguments, imaging::ops::ResizeParams& params, const QString& prefix = {});

// UsageError when `params` asks for what no picture can be made into (a box or a side below
// 1 pixel); the WidthHeight and Percentage modes keep their rules for such values.
void RefuseImpossibleResize(const imaging::ops::ResizeParams& params);

}  // namespace tolvane::cli
