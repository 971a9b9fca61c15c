/*
 * Reads and describes the --filter option of a resize step. The filter names come from the imaging
 * library's name table, so the check, the error message and the help's choices all list the same
 * spellings.
 */
#include "cli/run/FilterOption.h"

#include "cli/CliCommand.h"
#include "cli/run/ParameterOptions.h"
#include "core/imaging/ops/ResampleFilterNames.h"

namespace tolvane::cli {

namespace {

const settings::OperationParameter& kFilter = settings::parameters::kResizeFilter;

QStringList FilterNames() {
    QStringList names;
    for (const imaging::ops::ResampleFilterName& entry : imaging::ops::ResampleFilterNames())
        names << QLatin1String(entry.name);
    return names;
}

}  // namespace

imaging::ops::ResampleFilter ReadResampleFilter(const Arguments& arguments) {
    const QString value =
        arguments.value(QStringLiteral("--") + QLatin1String(kFilter.cliOption)).value_or(kFilter.defaultValue());
    // Exactly as listed: the command line takes no other spelling.
    if (FilterNames().contains(value)) return *imaging::ops::ResampleFilterFromName(value);
    throw UsageError(QStringLiteral("--%1 takes %2")
                         .arg(QLatin1String(kFilter.cliOption), FilterNames().join(QStringLiteral(" or ")))
                         .toStdString());
}

OptionSpec FilterOption() {
    OptionSpec option = OptionFor(kFilter);
    option.description += QStringLiteral("; default %1").arg(kFilter.defaultValue());
    option.choices = FilterNames();
    return option;
}

}  // namespace tolvane::cli
