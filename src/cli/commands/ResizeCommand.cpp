// resize --width W --height H [--keep-ratio] | --percent P [--filter F]: resizing, by nearest
// neighbour unless --filter smooth.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/FilterOption.h"
#include "cli/run/ParameterOptions.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

int RunResizeCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    imaging::ops::ResizeParams params;
    namespace parameters = settings::parameters;
    const std::optional<int> percent = ReadInteger(arguments, parameters::kResizePercentage);
    const std::optional<int> width = ReadInteger(arguments, parameters::kResizeWidth);
    const std::optional<int> height = ReadInteger(arguments, parameters::kResizeHeight);
    params.preserveRatio = arguments.flag(QStringLiteral("--keep-ratio"));
    params.filter = ReadResampleFilter(arguments);
    if (percent && (width || height)) throw UsageError("give either --percent or --width and --height");
    if (percent) {
        params.mode = imaging::ops::ResizeMode::Percentage;
        params.percentage = *percent;
    } else {
        if (!width || (!height && !params.preserveRatio))
            throw UsageError("give --width and --height (or --width with --keep-ratio), or --percent");
        params.mode = imaging::ops::ResizeMode::WidthHeight;
        params.width = *width;
        params.height = height.value_or(0);
    }
    return ExecuteRun(QStringLiteral("resize"), params, options);
}

const CliRegistration kResize({"resize", "resize every file", false, RunResizeCommand,
                               "(--width W --height H [--keep-ratio] | --percent P) [--filter F] [options] FILE...",
                               "Resizes by nearest neighbour, or smoothly with --filter smooth; with --keep-ratio\n"
                               "the height follows the width.\n"
                               "A size of 0 keeps that dimension.\n\n" +
                                   RunOutputHelp(),
                               [] {
                                   namespace parameters = settings::parameters;
                                   return Joined(
                                       {OptionFor(parameters::kResizeWidth), OptionFor(parameters::kResizeHeight),
                                        OptionFor(parameters::kResizeKeepRatio),
                                        OptionFor(parameters::kResizePercentage), FilterOption()},
                                       RunOptionTable());
                               }});

}  // namespace

}  // namespace tolvane::cli
