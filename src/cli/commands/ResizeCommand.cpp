// resize --width W --height H [--keep-ratio] | --percent P | --mode fit|fill --width W
// --height H | --mode long|short --side N [--shrink-only|--enlarge] [--filter F]: resizing,
// by nearest neighbour unless --filter smooth.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/FilterOption.h"
#include "cli/run/ParameterOptions.h"
#include "cli/run/ResizeBoxOptions.h"
#include "core/batch/ImageSteps.h"
#include "core/imaging/ops/ResizeBox.h"

namespace tolvane::cli {

namespace {

QString ResizeHelp() {
    return QStringLiteral(
        "Resizes by nearest neighbour, or smoothly with --filter smooth; with --keep-ratio\n"
        "the height follows the width.\n"
        "By width and height or by percentage, unusual sizes keep their old meaning:\n"
        "0 keeps that dimension, a negative size counts by its absolute value, a height\n"
        "of -1 follows the ratio, and 0 percent keeps the size (the file is written at\n"
        "its unchanged size, and its row notes \"not resized, kept at its size of W x H\").\n"
        "The box modes keep the ratio and never enlarge unless --enlarge is given:\n"
        "  fit    within --width x --height (at most 1600 on the long side: fit 1600x1600)\n"
        "  long   the long side --side pixels; short: the short side\n"
        "  fill   cover --width x --height, then cut what overflows about the centre\n"
        "They refuse a box or side below 1 pixel (exit status 2).\n\n");
}

// Decides which of three ways of sizing was asked for (box mode, percent, or width and height) and
// fills ResizeParams to match. Every conflicting or incomplete combination throws UsageError,
// which main turns into exit status 2.
int RunResizeCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    imaging::ops::ResizeParams params;
    namespace parameters = settings::parameters;
    const std::optional<int> percent = ReadInteger(arguments, parameters::kResizePercentage);
    const std::optional<int> width = ReadInteger(arguments, parameters::kResizeWidth);
    const std::optional<int> height = ReadInteger(arguments, parameters::kResizeHeight);
    params.preserveRatio = arguments.flag(QStringLiteral("--keep-ratio"));
    params.filter = ReadResampleFilter(arguments);
    // Percent combined with any explicit dimension is refused before the mode is read, whichever
    // way of sizing ends up chosen.
    if (percent && (width || height)) throw UsageError("give either --percent or --width and --height");
    // May set params.mode, so the box-mode test below must come after this call.
    ReadResizeBoxOptions(arguments, params);
    if (imaging::ops::IsBoxMode(params.mode)) {
        if (percent || params.preserveRatio)
            throw UsageError("--mode keeps the ratio; it takes no --percent or --keep-ratio");
        // fit and fill need a box (width and height); long and short need a side instead.
        const bool box = params.mode == imaging::ops::ResizeMode::Fit || params.mode == imaging::ops::ResizeMode::Fill;
        if (box && (!width || !height)) throw UsageError("--mode fit and --mode fill need --width and --height");
        if (!box && (width || height))
            throw UsageError("--mode long and --mode short take --side, not --width or --height");
        // A missing dimension becomes 0 here. For long and short both dimensions are always 0,
        // since giving either one was refused above.
        params.width = width.value_or(0);
        params.height = height.value_or(0);
        // Checked only in the box modes, and only after width and height are stored, so it sees
        // the final values.
        RefuseImpossibleResize(params);
    } else if (percent) {
        params.mode = imaging::ops::ResizeMode::Percentage;
        params.percentage = *percent;
    } else {
        // For example, --width 800 alone is refused, while --width 800 --keep-ratio passes with a
        // height of 0 left for the ratio to decide.
        if (!width || (!height && !params.preserveRatio))
            throw UsageError("give --width and --height (or --width with --keep-ratio), or --percent");
        params.mode = imaging::ops::ResizeMode::WidthHeight;
        params.width = *width;
        params.height = height.value_or(0);
    }
    return ExecuteRun(QStringLiteral("resize"), params, options);
}

const CliRegistration kResize({"resize", "resize every file", false, RunResizeCommand,
                               "(--width W --height H [--keep-ratio] | --percent P | --mode fit|fill --width W\n"
                               "--height H | --mode long|short --side N) [--shrink-only|--enlarge] [--filter F]\n"
                               "[options] FILE...",
                               ResizeHelp() + RunOutputHelp(), [] {
                                   namespace parameters = settings::parameters;
                                   // The table's order is the order of --help. It lists width,
                                   // height, keep-ratio and percent first, then the box options,
                                   // the filter, and the shared run options.
                                   return Joined(
                                       {OptionFor(parameters::kResizeWidth), OptionFor(parameters::kResizeHeight),
                                        OptionFor(parameters::kResizeKeepRatio),
                                        OptionFor(parameters::kResizePercentage)},
                                       Joined(ResizeBoxOptionTable(), Joined({FilterOption()}, RunOptionTable())));
                               }});

}  // namespace

}  // namespace tolvane::cli
