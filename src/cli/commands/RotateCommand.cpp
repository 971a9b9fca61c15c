// rotate --angle A [--anticlockwise]: turning every file, clockwise by default.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/ParameterOptions.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

// A missing --angle is a UsageError (exit status 2). A value that is not a finite number is
// refused the same way by number().
int RunRotateCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    const std::optional<double> angle = arguments.number(QStringLiteral("--angle"));
    if (!angle) throw UsageError("--angle A is required");
    imaging::ops::RotateParams params;
    params.angle = *angle;
    // Clockwise unless the flag is given, so leaving out --anticlockwise turns the picture
    // clockwise.
    params.clockwise = !arguments.flag(QStringLiteral("--anticlockwise"));
    // The params are wrapped as a RotateOrMirror step, and that step is the operation the run
    // applies to each file.
    return ExecuteRun(QStringLiteral("rotate"), batch::RotateOrMirror{params}, options);
}

const CliRegistration kRotate(
    {"rotate", "rotate every file by an angle", false, RunRotateCommand,
     "--angle A [--anticlockwise] [options] FILE...",
     "Turns every file by A degrees (fractions allowed), clockwise unless --anticlockwise.\n\n" + RunOutputHelp(), [] {
         // The spec has an empty value name, so the parser treats --anticlockwise as a flag that
         // takes no value.
         return Joined(
             {OptionFor(settings::parameters::kRotateAngle), {{"anticlockwise"}, {}, "turn anticlockwise", {}}},
             RunOptionTable());
     }});

}  // namespace

}  // namespace tolvane::cli
