#pragma once
// Options of the crop and canvas steps, shared by their own commands and by process (where
// they carry a prefix: --crop-ratio, --canvas-color, ...).

#include <QString>
#include <optional>

#include "cli/run/Arguments.h"
#include "core/imaging/ops/Canvas.h"
#include "core/imaging/ops/Crop.h"

namespace tolvane::cli {

// `prefix` ("crop-", "canvas-"; empty in the step's own command) + each parameter's option.
OptionTable CropOptionTable(const QString& prefix = {});
OptionTable CanvasOptionTable(const QString& prefix = {});

// The step's parameters; nullopt when none of its options is given (process leaves the step
// off then). UsageError for a value out of range or unknown, an option that does not go with
// the mode, or a mode missing what it needs.
std::optional<imaging::ops::CropParams> ReadCropParams(const Arguments& arguments, const QString& prefix = {});
std::optional<imaging::ops::CanvasParams> ReadCanvasParams(const Arguments& arguments, const QString& prefix = {});

}  // namespace tolvane::cli
