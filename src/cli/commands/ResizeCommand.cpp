// resize --width W --height H [--keep-ratio] | --percent P [--filter F]: resizing, by nearest
// neighbour unless --filter smooth.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/FilterOption.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

int RunResizeCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    imaging::ops::ResizeParams params;
    const std::optional<int> percent = arguments.integer(QStringLiteral("--percent"));
    const std::optional<int> width = arguments.integer(QStringLiteral("--width"));
    const std::optional<int> height = arguments.integer(QStringLiteral("--height"));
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
    batch::RunPlan plan;
    batch::UseResize(plan, params);
    plan.sources = arguments.files();
    return ExecuteRun(QStringLiteral("resize"), std::move(plan), options);
}

const CliRegistration kResize({"resize", "resize every file", false, RunResizeCommand,
                               "(--width W --height H [--keep-ratio] | --percent P) [--filter F] [options] FILE...",
                               "Resizes by nearest neighbour, or smoothly with --filter smooth; with --keep-ratio\n"
                               "the height follows the width.\n"
                               "A size of 0 keeps that dimension.\n\n" +
                                   RunOutputHelp(),
                               [] {
                                   return Joined({{{"width"}, "W", "the new width in pixels", {}},
                                                  {{"height"}, "H", "the new height in pixels", {}},
                                                  {{"keep-ratio"}, {}, "the height follows the width", {}},
                                                  {{"percent"}, "P", "the new size in percent of the old", {}},
                                                  FilterOption()},
                                                 RunOptionTable());
                               }});

}  // namespace

}  // namespace tolvane::cli
