// watermark --file PATH [--weight N] [--center | --x N --y N]: a picture blended onto every file.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/OperationOptions.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

int RunWatermarkCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    batch::SingleWatermark watermark;
    // An explicit --file wins; otherwise the watermark named in the settings file's defaults is
    // used.
    watermark.file = arguments.value(QStringLiteral("--file")).value_or(options.defaults.watermark);
    // The prefix and the name of the centring flag must match those given to WatermarkOptionTable
    // below, so that the options read are the ones the table declares.
    watermark.params = ReadWatermarkParams(arguments, QStringLiteral("--"), QStringLiteral("--center"));
    return ExecuteRun(QStringLiteral("watermark"), watermark, options);
}

const CliRegistration kWatermark(
    {"watermark", "blend a watermark picture into every file", false, RunWatermarkCommand,
     "--file PATH [--weight 0..255] [--center | --x N --y N | --anchor ANCHOR [--margin N|P%]]\n"
     "[--scale P] [--tile [--spacing N]] [options] FILE...",
     "Blends the picture into every file (centred, weight 30 by default). The picture\n"
     "defaults to the settings file's watermark; it is read once, before the first file.\n"
     "--anchor bottom-right --margin 3% --scale 20 puts it, a fifth of each picture's\n"
     "width wide, in the same relative place on every picture; a margin beyond a\n"
     "picture fails that file. --tile repeats it over the whole picture.\n\n" +
         RunOutputHelp(),
     [] {
         // --file is listed first, then the watermark options, then the shared run options; this
         // is the order --help shows.
         return Joined(Joined({{{"file"}, "PATH", "the watermark picture", {}}},
                              WatermarkOptionTable(QStringLiteral("--"), QStringLiteral("--center"))),
                       RunOptionTable());
     }});

}  // namespace

}  // namespace tolvane::cli
