#pragma once
// Command-line options made from the operation parameter table: the option's name, value
// and --help line, and the reading of its value within the parameter's range.

#include <QString>
#include <optional>

#include "cli/run/Arguments.h"
#include "core/settings/OperationParameters.h"

namespace tolvane::cli {

// The parameter's option; `prefix` ("stamp-") goes before its name in the process command.
OptionSpec OptionFor(const settings::OperationParameter& parameter, const QString& prefix = {});

// The option's whole number (a fraction is cut off), or nullopt when it is not given.
// UsageError for a value that is no number or lies outside the parameter's range.
std::optional<int> ReadWholeNumber(const Arguments& arguments, const settings::OperationParameter& parameter,
                                   const QString& prefix = {});

// The same for an option that takes whole numbers only: UsageError for a fraction too.
std::optional<int> ReadInteger(const Arguments& arguments, const settings::OperationParameter& parameter,
                               const QString& prefix = {});

// ReadWholeNumber, with the parameter's default when the option is not given.
int ReadWholeNumberOrDefault(const Arguments& arguments, const settings::OperationParameter& parameter,
                             const QString& prefix = {});

}  // namespace tolvane::cli
