// stamp --date TEXT --time TEXT [...]: a date and time line drawn onto every file.

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/OperationOptions.h"
#include "core/batch/ImageSteps.h"

#include <QTextStream>

namespace tolvane::cli {

namespace {

int RunStampCommand(const QStringList& argumentList) {
    Arguments arguments(argumentList);
    if (arguments.wantsHelp()) {
        QTextStream(stdout) << "Usage: tolvane-cli stamp --date TEXT --time TEXT [--font FAMILY] [--size PT] [--color RRGGBB]\n"
                               "                        [--x N] [--y N] [run options] FILE...\n"
                               "Draws the date, five spaces and the time at (x, y), in red 12 point text by default.\n\n"
                            << RunOptionsHelp();
        return 0;
    }
    const RunOptions options = ReadRunOptions(arguments);
    batch::RunPlan plan;
    plan.work = batch::DateStampWork(ReadStampParams(arguments, QStringLiteral("--")));
    plan.sources = arguments.files();
    return ExecuteRun(QStringLiteral("stamp"), std::move(plan), options);
}

const CliRegistration kStamp({QStringLiteral("stamp"), QStringLiteral("draw a date and time text on every file"), true,
                              RunStampCommand});

}  // namespace

}  // namespace tolvane::cli
