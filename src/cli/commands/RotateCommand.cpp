// rotate --angle A [--anticlockwise]: turning every file, clockwise by default.

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "core/batch/ImageSteps.h"

#include <QTextStream>

namespace tolvane::cli {

namespace {

int RunRotateCommand(const QStringList& argumentList) {
    Arguments arguments(argumentList);
    if (arguments.wantsHelp()) {
        QTextStream(stdout) << "Usage: tolvane-cli rotate --angle A [--anticlockwise] [run options] FILE...\n"
                               "Turns every file by A degrees (fractions allowed), clockwise unless --anticlockwise.\n\n"
                            << RunOptionsHelp();
        return 0;
    }
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<double> angle = arguments.number(QStringLiteral("--angle"));
    if (!angle)
        throw UsageError("--angle A is required");
    imaging::ops::RotateParams params;
    params.angle = *angle;
    params.clockwise = !arguments.flag(QStringLiteral("--anticlockwise"));
    params.background = imaging::ops::DefaultButtonFace();
    batch::RunPlan plan;
    plan.work = batch::RotateWork(params);
    plan.losslessTurn = batch::TurnOf(params);
    plan.sources = arguments.files();
    return ExecuteRun(QStringLiteral("rotate"), std::move(plan), options);
}

const CliRegistration kRotate({QStringLiteral("rotate"), QStringLiteral("rotate every file by an angle"), false,
                               RunRotateCommand});

}  // namespace

}  // namespace tolvane::cli
