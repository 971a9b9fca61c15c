// mirror --horizontal | --vertical: flipping every file.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "core/batch/ImageSteps.h"

namespace tolvane::cli {

namespace {

int RunMirrorCommand(const Arguments& arguments) {
    const RunOptions options = ReadRunOptions(arguments);
    const bool horizontal = arguments.flag(QStringLiteral("--horizontal"));
    const bool vertical = arguments.flag(QStringLiteral("--vertical"));
    // Both flags together are refused; giving neither is not.
    if (horizontal && vertical) throw UsageError("give either --horizontal or --vertical");
    // Only --vertical selects Vertical. No flag and --horizontal both give Horizontal, so
    // --horizontal changes nothing beyond making the choice explicit.
    const auto direction =
        vertical ? imaging::ops::MirrorDirection::Vertical : imaging::ops::MirrorDirection::Horizontal;
    // The flip goes through the same RotateOrMirror step that process builds from --rotate and
    // --mirror.
    return ExecuteRun(QStringLiteral("mirror"), batch::RotateOrMirror{direction}, options);
}

const CliRegistration kMirror(
    {"mirror", "mirror every file", false, RunMirrorCommand, "(--horizontal | --vertical) [options] FILE...",
     "Flips every file left to right (--horizontal, the default) or top to bottom.\n\n" + RunOutputHelp(), [] {
         return Joined({{{"horizontal"}, {}, "left to right", {}}, {{"vertical"}, {}, "top to bottom", {}}},
                       RunOptionTable());
     }});

}  // namespace

}  // namespace tolvane::cli
