// rename --pattern P FILE...: numbered new names in the files' own folders.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/ParameterOptions.h"
#include "core/batch/RenameByPattern.h"

namespace tolvane::cli {

namespace {

// Reads the shared rename options and takes --pattern, or the default pattern when it is absent.
// It then hands the plan to ExecuteRename and returns that call's exit status.
int RunRenameCommand(const Arguments& arguments) {
    const RunOptions options = ReadRenameOptions(arguments);
    const QString pattern =
        arguments.value(QStringLiteral("--pattern")).value_or(QString::fromLatin1(batch::kDefaultRenamePattern));
    batch::RenamePlan plan;
    // The plan asks for its pattern through a callable. Here the callable returns the same
    // captured text on every call.
    plan.pattern = [pattern] { return pattern; };
    plan.sources = options.inputs.sources;
    // ExecuteRename refuses a bad pattern as a UsageError before any file is touched, so main
    // reports it with exit status 2.
    return ExecuteRename(QStringLiteral("rename"), std::move(plan), options);
}

const CliRegistration kRename(
    {"rename", "give files numbered names by a pattern", false, RunRenameCommand, "[--pattern P] [options] FILE...",
     "Renames the files in list order: the first \"(*)\" of P becomes the file's number\n"
     "(1, 2, ...; \"(*3)\" gives 001, 002, ...), the text after it loses its last extension,\n"
     "and every file keeps its own extension. Default pattern: Image(*).(Extension). An\n"
     "existing file is never replaced: such a file keeps its name and reads Skipped.\n"
     "Tokens, filled in per file (also in --rename-pattern and stamp texts): <name>, <folder>,\n"
     "<date> (photo taken, else file time; <date:yyyyMMdd-HHmm> for another format), <make>,\n"
     "<camera>, <lens>, <width>, <height>. E.g. '<date>_<camera>_(*4).(Extension)'.\n\n" +
         RunOutputHelp(),
     [] {
         OptionSpec pattern = OptionFor(settings::parameters::kRenamePattern);
         // The default value is appended to the option's one-line description, so --help and the
         // man page show it beside the option.
         pattern.description +=
             QStringLiteral(" (default %1)").arg(settings::parameters::kRenamePattern.defaultValue());
         return Joined({pattern}, RenameOptionTable());
     }});

}  // namespace

}  // namespace tolvane::cli
