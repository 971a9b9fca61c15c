// convert --format EXT FILE...: every file written again in one output format.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/ParameterOptions.h"

namespace tolvane::cli {

namespace {

// --format has no default, so without it the command stops with a UsageError before any file is
// read. The text goes to ParseOutputExtension together with the option's name.
int RunConvertCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<QString> format = arguments.value(QStringLiteral("--format"));
    if (!format) throw UsageError("--format EXT is required");
    return ExecuteRun(QStringLiteral("convert"),
                      batch::ConvertOperation{ParseOutputExtension(QStringLiteral("--format"), *format)}, options);
}

// The single --format entry comes from the settings parameter kConvertFormat through OptionFor.
// Its help for the option therefore follows that parameter, not text written here.
const CliRegistration kConvert(
    {"convert", "write every file in another output format", false, RunConvertCommand, "--format EXT [options] FILE...",
     "Writes every file in the output format of EXT (.bmp, .png, .jpg, ... or \"\" for none).\n"
     "A file that is skipped is never read.\n\n" +
         RunOutputHelp(),
     [] { return Joined({OptionFor(settings::parameters::kConvertFormat)}, RunOptionTable()); }});

}  // namespace

}  // namespace tolvane::cli
