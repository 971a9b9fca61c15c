// canvas [--mode size --width W --height H | [--mode ratio] --ratio A:B] [--color RRGGBB]
// [--anchor ANCHOR]: every file padded with a colour.

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/GeometryOptions.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

// ReadCanvasParams returns nothing when the arguments describe neither a ratio nor a size. That
// case becomes a UsageError naming the two accepted forms. Otherwise the parameters and the shared
// run options go to ExecuteRun under the name canvas.
int RunCanvasCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<imaging::ops::CanvasParams> params = ReadCanvasParams(arguments);
    if (!params) throw UsageError("give --ratio A:B, or --mode size --width W --height H");
    return ExecuteRun(QStringLiteral("canvas"), *params, options);
}

// The option table is built only when the lambda is called. It joins the canvas options, read here
// without a prefix, with the run options shared by the file-processing commands. Its usage line
// and help text are fixed strings, so they must be kept in step with that table by hand.
const CliRegistration kCanvas({"canvas", "pad every file with a colour to a size or an aspect ratio", true,
                               RunCanvasCommand,
                               "[--mode size --width W --height H | [--mode ratio] --ratio A:B] [--color RRGGBB]\n"
                               "[--anchor ANCHOR] [options] FILE...",
                               "Pads every file with a colour (white by default) to at least a size, or to the\n"
                               "smallest canvas of an aspect ratio that holds it; the picture lies where --anchor\n"
                               "says (the centre by default). Padding never cuts the picture.\n\n" +
                                   RunOutputHelp(),
                               [] { return Joined(CanvasOptionTable(), RunOptionTable()); }});

}  // namespace

}  // namespace tolvane::cli
