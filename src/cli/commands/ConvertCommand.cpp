// convert --format EXT FILE...: every file written again in one output format.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"

namespace tolvane::cli {

namespace {

int RunConvertCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<QString> format = arguments.value(QStringLiteral("--format"));
    if (!format) throw UsageError("--format EXT is required");
    batch::RunPlan plan;
    plan.fixedExtension = ParseOutputExtension(QStringLiteral("--format"), *format);
    plan.readPoint = batch::ReadPoint::WhenWriting;
    plan.sources = arguments.files();
    return ExecuteRun(QStringLiteral("convert"), std::move(plan), options);
}

const CliRegistration kConvert(
    {"convert", "write every file in another output format", false, RunConvertCommand, "--format EXT [options] FILE...",
     "Writes every file in the output format of EXT (.bmp, .png, .jpg, ... or \"\" for none).\n"
     "A file that is skipped is never read.\n\n" +
         RunOutputHelp(),
     [] {
         return Joined({{{"format"}, "EXT", "the output extension, with its dot", {}}}, RunOptionTable());
     }});

}  // namespace

}  // namespace tolvane::cli
