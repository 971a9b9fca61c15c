// crop [--mode rect --x N --y N --width W --height H | --mode ratio --ratio A:B | --mode size
// --width W --height H | --mode trim --tolerance N] [--anchor ANCHOR]: every file cut to a
// part of it.

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/GeometryOptions.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

// ReadCropParams is called without a prefix, so it reads --mode, --x, --width and the like
// directly; process reads the same options under crop-. An empty result means no usable mode with
// its sizes was given. It becomes a UsageError listing the accepted forms, and nothing is read
// from any file.
int RunCropCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<imaging::ops::CropParams> params = ReadCropParams(arguments);
    if (!params) throw UsageError("give --ratio A:B, --mode rect or --mode size with their sizes, or --mode trim");
    return ExecuteRun(QStringLiteral("crop"), *params, options);
}

// Nothing in this file carries out what the help text describes. That covers cutting an oversize
// part down to the picture, failing a rectangle wholly outside it, trim's per-channel tolerance
// against the top-left colour, and cutting a JPEG without re-encoding only when the part's left
// and top edges lie on the 8 or 16 pixel grid. Editing the text changes none of it, so it has to
// follow the crop code.
const CliRegistration kCrop({"crop", "cut every file to a rectangle, an aspect ratio or a size, or trim its border",
                             true, RunCropCommand,
                             "[--mode rect --x N --y N --width W --height H | [--mode ratio] --ratio A:B |\n"
                             "--mode size --width W --height H | --mode trim [--tolerance N]] [--anchor ANCHOR]\n"
                             "[options] FILE...",
                             "Cuts every file to a rectangle in pixels, to the largest part of an aspect ratio,\n"
                             "or to a size, the last two taken where --anchor says (the centre by default).\n"
                             "A part larger than a picture is cut no larger than the picture; a rectangle\n"
                             "wholly outside a picture fails that file.\n"
                             "--mode trim cuts off the uniform border: the rows and columns whose every pixel\n"
                             "lies within --tolerance (per channel, 0 to 255) of the top-left corner's colour;\n"
                             "a picture of one colour is written as it is.\n"
                             "A JPEG written as JPEG is cut without re-encoding where the part's left and top\n"
                             "edges lie on its block grid (8 or 16 pixels; jpegtran -crop does the same);\n"
                             "otherwise its pixels are re-encoded, at its own quality unless --quality is\n"
                             "given, and the row's note says so. --no-lossless-turns always re-encodes.\n\n" +
                                 RunOutputHelp(),
                             [] { return Joined(CropOptionTable(), RunOptionTable()); }});

}  // namespace

}  // namespace tolvane::cli
