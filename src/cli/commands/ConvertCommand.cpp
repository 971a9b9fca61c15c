// convert --format EXT FILE...: every file written again in one output format.

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"

#include <QTextStream>

namespace tolvane::cli {

namespace {

int RunConvertCommand(const QStringList& argumentList) {
    Arguments arguments(argumentList);
    if (arguments.wantsHelp()) {
        QTextStream(stdout) << "Usage: tolvane-cli convert --format EXT [run options] FILE...\n"
                               "Writes every file in the output format of EXT (.bmp, .png, .jpg, ... or \"\" for none).\n"
                               "A file that is skipped is never read.\n\n"
                            << RunOptionsHelp();
        return 0;
    }
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<QString> format = arguments.value(QStringLiteral("--format"));
    if (!format)
        throw UsageError("--format EXT is required");
    batch::RunPlan plan;
    plan.fixedExtension = ParseOutputExtension(QStringLiteral("--format"), *format);
    plan.readPoint = batch::ReadPoint::WhenWriting;
    plan.sources = arguments.files();
    return ExecuteRun(QStringLiteral("convert"), std::move(plan), options);
}

const CliRegistration kConvert({QStringLiteral("convert"), QStringLiteral("write every file in another output format"),
                                false, RunConvertCommand});

}  // namespace

}  // namespace tolvane::cli
