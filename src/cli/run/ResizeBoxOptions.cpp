/*
 * Declares and reads the box-mode options of resize, each named from the operation parameter table
 * behind an optional prefix. ReadResizeBoxOptions updates a ResizeParams the caller has already
 * filled. It checks that --side agrees with the mode and that the shrink and enlarge flags are not
 * both given. RefuseImpossibleResize then turns the core's refusal text into a UsageError.
 */
#include "cli/run/ResizeBoxOptions.h"

#include "cli/CliCommand.h"
#include "cli/run/ParameterOptions.h"
#include "core/imaging/ops/ResizeBox.h"
#include "core/settings/OperationParameters.h"

namespace tolvane::cli {

namespace parameters = settings::parameters;
namespace ops = imaging::ops;

namespace {

// Builds names the same way as OptionName in ParameterOptions.cpp, so the names read here match
// the ones OptionFor puts in the table.
QString Option(const settings::OperationParameter& parameter, const QString& prefix) {
    return QStringLiteral("--") + prefix + QLatin1String(parameter.cliOption);
}

}  // namespace

OptionTable ResizeBoxOptionTable(const QString& prefix) {
    OptionSpec mode = OptionFor(parameters::kResizeBoxMode, prefix);
    // The choices come from kBoxModeNames, so the table lists every mode the core can look up by
    // name.
    for (const ops::BoxModeName& entry : ops::kBoxModeNames) mode.choices << QString::fromLatin1(entry.name);
    return {mode, OptionFor(parameters::kResizeSide, prefix), OptionFor(parameters::kResizeShrinkOnly, prefix),
            OptionFor(parameters::kResizeEnlarge, prefix)};
}

void ReadResizeBoxOptions(const Arguments& arguments, ops::ResizeParams& params, const QString& prefix) {
    const QString modeOption = Option(parameters::kResizeBoxMode, prefix);
    if (const std::optional<QString> name = arguments.value(modeOption)) {
        const std::optional<ops::ResizeMode> mode = ops::BoxModeFromName(*name);
        if (!mode) throw UsageError(QStringLiteral("%1 takes fit, long, short or fill").arg(modeOption).toStdString());
        params.mode = *mode;
    }
    const std::optional<int> side = ReadInteger(arguments, parameters::kResizeSide, prefix);
    // bySide looks at params.mode after any --mode override, so a mode the caller set beforehand
    // counts too. Mode fit with --side 800 is refused, and --mode long with no --side is refused
    // as well.
    const bool bySide = params.mode == ops::ResizeMode::LongSide || params.mode == ops::ResizeMode::ShortSide;
    if (side && !bySide)
        throw UsageError(QStringLiteral("%1 goes with %2 long or short")
                             .arg(Option(parameters::kResizeSide, prefix), modeOption)
                             .toStdString());
    if (bySide && !side)
        throw UsageError(QStringLiteral("%1 %2 needs %3")
                             .arg(modeOption, ops::NameOf(params.mode), Option(parameters::kResizeSide, prefix))
                             .toStdString());
    // Without --side, params.side keeps the caller's value; the checks above allow that only for
    // modes other than long and short.
    if (side) params.side = *side;
    const bool shrinkOnly = arguments.flag(Option(parameters::kResizeShrinkOnly, prefix));
    const bool enlarge = arguments.flag(Option(parameters::kResizeEnlarge, prefix));
    if (shrinkOnly && enlarge)
        throw UsageError(
            QStringLiteral("give either %1 or %2")
                .arg(Option(parameters::kResizeShrinkOnly, prefix), Option(parameters::kResizeEnlarge, prefix))
                .toStdString());
    if (shrinkOnly) params.shrinkOnly = true;
    // When neither flag is given, params.shrinkOnly stays as the caller set it.
    if (enlarge) params.shrinkOnly = false;
}

void RefuseImpossibleResize(const ops::ResizeParams& params) {
    // The core's refusal text becomes the error message unchanged.
    if (const std::optional<QString> refusal = ops::ResizeRefusal(params)) throw UsageError(refusal->toStdString());
}

}  // namespace tolvane::cli
