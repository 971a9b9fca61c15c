#include "cli/run/FilterOption.h"

#include "cli/CliCommand.h"

namespace tolvane::cli {

imaging::ops::ResampleFilter ReadResampleFilter(const Arguments& arguments) {
    const std::optional<QString> value = arguments.value(QStringLiteral("--filter"));
    if (!value || *value == QLatin1String("nearest")) return imaging::ops::ResampleFilter::Nearest;
    if (*value == QLatin1String("smooth")) return imaging::ops::ResampleFilter::Smooth;
    throw UsageError("--filter takes nearest or smooth");
}

OptionSpec FilterOption() {
    return {{"filter"},
            "FILTER",
            "nearest (the nearest pixel, the default) or smooth (Lanczos-3, averaging on reductions)",
            {"nearest", "smooth"}};
}

}  // namespace tolvane::cli
