// watermark --file PATH [--weight N] [--center | --x N --y N]: a picture blended onto every file.

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/OperationOptions.h"
#include "core/batch/ImageSteps.h"

#include <QTextStream>

namespace tolvane::cli {

namespace {

int RunWatermarkCommand(const QStringList& argumentList) {
    Arguments arguments(argumentList);
    if (arguments.wantsHelp()) {
        QTextStream(stdout) << "Usage: tolvane-cli watermark --file PATH [--weight 0..255] [--center | --x N --y N]\n"
                               "                            [run options] FILE...\n"
                               "Blends the picture into every file (centred, weight 30 by default). The picture\n"
                               "defaults to the settings file's watermark; it is read once, before the first file.\n\n"
                            << RunOptionsHelp();
        return 0;
    }
    const RunOptions options = ReadRunOptions(arguments);
    batch::SingleWatermark watermark;
    watermark.file = arguments.value(QStringLiteral("--file")).value_or(options.defaults.watermark);
    watermark.params = ReadWatermarkParams(arguments, QStringLiteral("--"), QStringLiteral("--center"));
    batch::RunPlan plan;
    batch::UseSingleWatermark(plan, watermark);
    plan.sources = arguments.files();
    return ExecuteRun(QStringLiteral("watermark"), std::move(plan), options);
}

const CliRegistration kWatermark({QStringLiteral("watermark"), QStringLiteral("blend a watermark picture into every file"),
                                  false, RunWatermarkCommand});

}  // namespace

}  // namespace tolvane::cli
