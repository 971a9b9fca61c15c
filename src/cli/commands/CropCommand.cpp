// crop [--mode rect --x N --y N --width W --height H | --mode ratio --ratio A:B | --mode size
// --width W --height H] [--anchor ANCHOR]: every file cut to a part of it.

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/GeometryOptions.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

int RunCropCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<imaging::ops::CropParams> params = ReadCropParams(arguments);
    if (!params) throw UsageError("give --ratio A:B, or --mode rect or --mode size with their sizes");
    return ExecuteRun(QStringLiteral("crop"), *params, options);
}

const CliRegistration kCrop({"crop", "cut every file to a rectangle, an aspect ratio or a size", true, RunCropCommand,
                             "[--mode rect --x N --y N --width W --height H | [--mode ratio] --ratio A:B |\n"
                             "--mode size --width W --height H] [--anchor ANCHOR] [options] FILE...",
                             "Cuts every file to a rectangle in pixels, to the largest part of an aspect ratio,\n"
                             "or to a size, the last two taken where --anchor says (the centre by default).\n"
                             "A part larger than a picture is cut no larger than the picture; a rectangle\n"
                             "wholly outside a picture fails that file.\n\n" +
                                 RunOutputHelp(),
                             [] { return Joined(CropOptionTable(), RunOptionTable()); }});

}  // namespace

}  // namespace tolvane::cli
