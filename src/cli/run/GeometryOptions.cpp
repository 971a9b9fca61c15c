/*
 * Reads and describes the crop and canvas options, either bare or under a prefix. Each reader
 * first checks whether any of the step's parameters is given and returns nullopt if none is. It
 * then reads the mode and refuses options that belong to another mode. Next it fills the params
 * with per-mode defaults and required values, and finally passes them to the imaging library's
 * refusal check, whose message becomes a UsageError. The option tables are built from the same
 * parameter lists, so the presence test and the help cover the same options.
 */
#include "cli/run/GeometryOptions.h"

#include "cli/CliCommand.h"
#include "cli/run/OperationOptions.h"
#include "cli/run/ParameterOptions.h"
#include "core/imaging/ops/DateStamp.h"
#include "core/settings/OperationParameters.h"

namespace tolvane::cli {

namespace {

namespace parameters = settings::parameters;
namespace ops = imaging::ops;
using Parameter = settings::OperationParameter;

// For example, prefix "crop-" with a cliOption of "ratio" gives "--crop-ratio".
QString Option(const QString& prefix, const Parameter& parameter) {
    return QStringLiteral("--") + prefix + QLatin1String(parameter.cliOption);
}

// Tests presence through value(), so this is true for any value, including one that fails to parse
// later.
bool Given(const Arguments& arguments, const QString& prefix, const Parameter& parameter) {
    return arguments.value(Option(prefix, parameter)).has_value();
}

// Decides whether the step is wanted at all: any single option of the step is enough.
bool AnyGiven(const Arguments& arguments, const QString& prefix,
              std::span<const settings::OperationParameter* const> table) {
    for (const Parameter* parameter : table)
        if (Given(arguments, prefix, *parameter)) return true;
    return false;
}

// Keeps the order of `table`; the builders below attach their mode choices to the first entry.
OptionTable TableOf(std::span<const settings::OperationParameter* const> table, const QString& prefix) {
    OptionTable options;
    for (const Parameter* parameter : table) options.push_back(OptionFor(*parameter, prefix));
    return options;
}

// UsageError when any of `unwanted` is given with `mode`.
void RefuseWith(const Arguments& arguments, const QString& prefix, const QString& mode,
                std::initializer_list<const Parameter*> unwanted, const Parameter& modeParameter) {
    // Checks in list order and throws on the first option given, so only one clash is reported per
    // run.
    for (const Parameter* parameter : unwanted)
        if (Given(arguments, prefix, *parameter))
            throw UsageError(QStringLiteral("%1 does not go with %2 %3")
                                 .arg(Option(prefix, *parameter), Option(prefix, modeParameter), mode)
                                 .toStdString());
}

int Required(const Arguments& arguments, const QString& prefix, const Parameter& parameter, const QString& mode,
             const Parameter& modeParameter) {
    // An absent option is a UsageError naming the mode that needs it, for example size mode
    // without its height option.
    const std::optional<int> value = ReadInteger(arguments, parameter, prefix);
    if (!value)
        throw UsageError(QStringLiteral("%1 %2 needs %3")
                             .arg(Option(prefix, modeParameter), mode, Option(prefix, parameter))
                             .toStdString());
    return *value;
}

ops::AspectRatio ReadRatio(const Arguments& arguments, const QString& prefix, const Parameter& parameter) {
    // When the option is absent, the parameter's default text is parsed instead. A text that
    // ParseAspectRatio refuses is quoted back in the error.
    const QString text = arguments.value(Option(prefix, parameter)).value_or(parameter.defaultValue());
    const std::optional<ops::AspectRatio> ratio = ops::ParseAspectRatio(text);
    if (!ratio)
        throw UsageError(QStringLiteral("%1 takes a ratio such as 3:2, not \"%2\"")
                             .arg(Option(prefix, parameter), text)
                             .toStdString());
    return *ratio;
}

// The nine anchors; custom has no meaning where nothing has an absolute position.
ops::Anchor ReadPlacement(const Arguments& arguments, const QString& prefix, const Parameter& parameter) {
    const QString text = arguments.value(Option(prefix, parameter)).value_or(parameter.defaultValue());
    const std::optional<ops::Anchor> anchor = ops::AnchorFromName(text);
    // Custom is rejected along with unknown names, so the message lists only the nine placed
    // anchors.
    if (!anchor || *anchor == ops::Anchor::Custom)
        throw UsageError(QStringLiteral("%1 takes top-left, top, top-right, left, center, right, bottom-left, "
                                        "bottom or bottom-right")
                             .arg(Option(prefix, parameter))
                             .toStdString());
    return *anchor;
}

QString ReadMode(const Arguments& arguments, const QString& prefix, const Parameter& parameter,
                 const QStringList& modes) {
    // Lower-cases the text before the check, so "Trim" is taken as "trim". The returned mode is
    // therefore lower-case, which the callers' string comparisons depend on.
    const QString mode = arguments.value(Option(prefix, parameter)).value_or(parameter.defaultValue()).toLower();
    if (!modes.contains(mode))
        throw UsageError(QStringLiteral("%1 takes %2")
                             .arg(Option(prefix, parameter), modes.join(QStringLiteral(", ")))
                             .toStdString());
    return mode;
}

}  // namespace

OptionTable CropOptionTable(const QString& prefix) {
    OptionTable table = TableOf(settings::CropParameters(), prefix);
    // These are the same four modes that ReadCropParams accepts; keep the two lists in step when
    // adding a mode.
    table.front().choices = QStringList{"rect", "ratio", "size", "trim"};
    return table;
}

OptionTable CanvasOptionTable(const QString& prefix) {
    OptionTable table = TableOf(settings::CanvasParameters(), prefix);
    table.front().choices = QStringList{"size", "ratio"};
    return table;
}

std::optional<ops::CropParams> ReadCropParams(const Arguments& arguments, const QString& prefix) {
    // Once any crop option is given, a missing mode is taken from the parameter's default. So a
    // lone width still enables the step under that default mode.
    if (!AnyGiven(arguments, prefix, settings::CropParameters())) return std::nullopt;
    const Parameter& modeParameter = parameters::kCropMode;
    const QString mode = ReadMode(arguments, prefix, modeParameter, {"rect", "ratio", "size", "trim"});
    ops::CropParams params;
    // The tolerance belongs to trim only, so every other mode refuses it before running its own
    // checks.
    if (mode != QLatin1String("trim"))
        RefuseWith(arguments, prefix, mode, {&parameters::kCropTolerance}, modeParameter);
    if (mode == QLatin1String("trim")) {
        RefuseWith(arguments, prefix, mode,
                   {&parameters::kCropX, &parameters::kCropY, &parameters::kCropWidth, &parameters::kCropHeight,
                    &parameters::kCropRatio, &parameters::kCropAnchor},
                   modeParameter);
        params.mode = ops::CropMode::Trim;
        params.tolerance = ReadInteger(arguments, parameters::kCropTolerance, prefix)
                               .value_or(parameters::kCropTolerance.defaultInteger());
    } else if (mode == QLatin1String("rect")) {
        RefuseWith(arguments, prefix, mode, {&parameters::kCropRatio, &parameters::kCropAnchor}, modeParameter);
        params.mode = ops::CropMode::Rectangle;
        // Rect mode: the origin defaults to 0,0, while width and height are required.
        params.x = ReadInteger(arguments, parameters::kCropX, prefix).value_or(0);
        params.y = ReadInteger(arguments, parameters::kCropY, prefix).value_or(0);
        params.width = Required(arguments, prefix, parameters::kCropWidth, mode, modeParameter);
        params.height = Required(arguments, prefix, parameters::kCropHeight, mode, modeParameter);
    } else if (mode == QLatin1String("ratio")) {
        RefuseWith(arguments, prefix, mode,
                   {&parameters::kCropX, &parameters::kCropY, &parameters::kCropWidth, &parameters::kCropHeight},
                   modeParameter);
        params.mode = ops::CropMode::Ratio;
        // Ratio mode takes only the ratio and the anchor. Both fall back to their defaults, so
        // giving the mode alone is enough.
        params.ratio = ReadRatio(arguments, prefix, parameters::kCropRatio);
        params.anchor = ReadPlacement(arguments, prefix, parameters::kCropAnchor);
    } else {
        // The remaining branch is size mode, since ReadMode admits nothing else. It keeps the
        // anchor but refuses x, y and ratio.
        RefuseWith(arguments, prefix, mode, {&parameters::kCropX, &parameters::kCropY, &parameters::kCropRatio},
                   modeParameter);
        params.mode = ops::CropMode::Size;
        params.width = Required(arguments, prefix, parameters::kCropWidth, mode, modeParameter);
        params.height = Required(arguments, prefix, parameters::kCropHeight, mode, modeParameter);
        params.anchor = ReadPlacement(arguments, prefix, parameters::kCropAnchor);
    }
    // Range checks on the values are left to CropRefusal; when it returns a message, that message
    // becomes the UsageError.
    if (const std::optional<QString> refusal = ops::CropRefusal(params)) throw UsageError(refusal->toStdString());
    return params;
}

std::optional<ops::CanvasParams> ReadCanvasParams(const Arguments& arguments, const QString& prefix) {
    if (!AnyGiven(arguments, prefix, settings::CanvasParameters())) return std::nullopt;
    const Parameter& modeParameter = parameters::kCanvasMode;
    const QString mode = ReadMode(arguments, prefix, modeParameter, {"size", "ratio"});
    ops::CanvasParams params;
    if (mode == QLatin1String("size")) {
        RefuseWith(arguments, prefix, mode, {&parameters::kCanvasRatio}, modeParameter);
        params.mode = ops::CanvasMode::Size;
        params.width = Required(arguments, prefix, parameters::kCanvasWidth, mode, modeParameter);
        params.height = Required(arguments, prefix, parameters::kCanvasHeight, mode, modeParameter);
    } else {
        RefuseWith(arguments, prefix, mode, {&parameters::kCanvasWidth, &parameters::kCanvasHeight}, modeParameter);
        params.mode = ops::CanvasMode::Ratio;
        params.ratio = ReadRatio(arguments, prefix, parameters::kCanvasRatio);
    }
    // Colour and anchor are read in both canvas modes, each defaulting to its parameter's default
    // text. The colour goes through ParseColor, so a bad value is reported under the prefixed
    // option name.
    const QString colour =
        arguments.value(Option(prefix, parameters::kCanvasColor)).value_or(parameters::kCanvasColor.defaultValue());
    params.colour = ops::ColorFromColorRef(ParseColor(Option(prefix, parameters::kCanvasColor), colour));
    params.anchor = ReadPlacement(arguments, prefix, parameters::kCanvasAnchor);
    if (const std::optional<QString> refusal = ops::CanvasRefusal(params)) throw UsageError(refusal->toStdString());
    return params;
}

}  // namespace tolvane::cli
