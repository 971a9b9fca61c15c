/*
 * Turns entries of the operation parameter table into command-line options and reads their values
 * back. OptionFor builds the table entry without leading dashes, while OptionName adds "--" for
 * the lookup in Arguments. Both put `prefix` before the parameter's cliOption, so the entry and
 * the lookup name the same option. The readers parse the text, check it against the parameter's
 * minimum and maximum, and give nullopt when the option is absent.
 */
#include "cli/run/ParameterOptions.h"

#include <cmath>

#include "cli/CliCommand.h"

namespace tolvane::cli {

// The entry has a single name and no choices; a parameter with no valueName gets an empty value
// name.
OptionSpec OptionFor(const settings::OperationParameter& parameter, const QString& prefix) {
    return {{prefix + QLatin1String(parameter.cliOption)},
            parameter.valueName ? QString::fromLatin1(parameter.valueName) : QString(),
            parameter.helpText(),
            {}};
}

namespace {

QString OptionName(const settings::OperationParameter& parameter, const QString& prefix) {
    return QStringLiteral("--") + prefix + QLatin1String(parameter.cliOption);
}

// The range check runs on the double before the cast, so an out-of-range value is refused before
// it is turned into an int; with minimum 1 and maximum 100, 150 gives "--x takes 1 to 100".
int InRange(const settings::OperationParameter& parameter, const QString& option, double value) {
    if (value < parameter.minimum || value > parameter.maximum)
        throw UsageError(QStringLiteral("%1 takes %2 to %3")
                             .arg(option)
                             .arg(parameter.minimum)
                             .arg(parameter.maximum)
                             .toStdString());
    return static_cast<int>(value);
}

}  // namespace

std::optional<int> ReadWholeNumber(const Arguments& arguments, const settings::OperationParameter& parameter,
                                   const QString& prefix) {
    const QString option = OptionName(parameter, prefix);
    const std::optional<QString> text = arguments.value(option);
    if (!text) return std::nullopt;
    // The truncated value is what gets range-checked: with a maximum of 100, "100.7" becomes 100
    // and passes, while with a minimum of 1, "0.9" becomes 0 and is refused.
    return InRange(parameter, option, std::trunc(ParseNumber(option, *text)));
}

std::optional<int> ReadInteger(const Arguments& arguments, const settings::OperationParameter& parameter,
                               const QString& prefix) {
    const QString option = OptionName(parameter, prefix);
    const std::optional<QString> text = arguments.value(option);
    if (!text) return std::nullopt;
    // Nothing is truncated here; ParseInteger's result goes straight to the range check.
    return InRange(parameter, option, ParseInteger(option, *text));
}

int ReadWholeNumberOrDefault(const Arguments& arguments, const settings::OperationParameter& parameter,
                             const QString& prefix) {
    // The default is returned as the table holds it, without the range check.
    return ReadWholeNumber(arguments, parameter, prefix).value_or(parameter.defaultInteger());
}

}  // namespace tolvane::cli
