// stamp --date TEXT --time TEXT [...]: a date and time line drawn onto every file.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/OperationOptions.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

int RunStampCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    // The "--" prefix here must match the one given to StampOptionTable below, or the reader would
    // ask for options the table does not hold.
    const imaging::ops::DateStampParams params = ReadStampParams(arguments, QStringLiteral("--"));
    return ExecuteRun(QStringLiteral("stamp"), params, options);
}

// The third field is true: the command needs a GUI. main therefore builds a QGuiApplication and,
// without a display, chooses the offscreen platform so text can still be drawn.
const CliRegistration kStamp(
    {"stamp", "draw a date and time text on every file", true, RunStampCommand,
     "--date TEXT --time TEXT [--stamp-from-exif] [--font FAMILY] [--size PT] [--color RRGGBB] [--x N] [--y N | "
     "--anchor ANCHOR [--margin N|P%]] [options] FILE...",
     "Draws the date, five spaces and the time at (x, y), in red 12 point text by default;\n"
     "text placed right of or below the picture draws nothing. --anchor bottom-right\n"
     "--margin 2% puts it in the same relative place on every picture, whatever its\n"
     "size; a margin beyond a picture fails that file.\n\n" +
         RunOutputHelp(),
     [] { return Joined(StampOptionTable(QStringLiteral("--")), RunOptionTable()); }});

}  // namespace

}  // namespace tolvane::cli
