/*
 * Reads the date stamp and watermark options, which a step's own command and process share through
 * a prefix; its first two characters are dropped to give the step name that Option puts back
 * behind "--". Both readers fill their params from defaults and then read the anchor and margin
 * through ReadAnchor. After that, RefuseAbsoluteWithAnchor refuses x and y alongside a placed
 * anchor. This order matters, because both checks read the anchor that was just set. ParseColor is
 * also used by the canvas options.
 */
#include "cli/run/OperationOptions.h"

#include <QDateTime>

#include "cli/CliCommand.h"
#include "cli/run/ParameterOptions.h"
#include "core/imaging/PhotoDate.h"

namespace tolvane::cli {

namespace {

namespace parameters = settings::parameters;

QString Option(const QString& prefix, const settings::OperationParameter& parameter) {
    return QStringLiteral("--") + prefix + QLatin1String(parameter.cliOption);
}

// The anchor and margin options of a step (`step` is its prefix without dashes). A margin
// needs an anchor other than custom; so do the step's absolute x and y stay unset then.
void ReadAnchor(const Arguments& arguments, const QString& step, const settings::OperationParameter& anchorParameter,
                const settings::OperationParameter& marginParameter, imaging::ops::Anchor& anchor,
                imaging::ops::Margin& margin) {
    // The anchor is overwritten only when its option is given; otherwise the caller's value stays.
    const QString anchorOption = Option(step, anchorParameter);
    if (const std::optional<QString> name = arguments.value(anchorOption)) {
        const std::optional<imaging::ops::Anchor> read = imaging::ops::AnchorFromName(*name);
        if (!read)
            throw UsageError(QStringLiteral("%1 takes custom, top-left, top, top-right, left, center, right, "
                                            "bottom-left, bottom or bottom-right")
                                 .arg(anchorOption)
                                 .toStdString());
        anchor = *read;
    }
    const QString marginOption = Option(step, marginParameter);
    if (const std::optional<QString> text = arguments.value(marginOption)) {
        const std::optional<imaging::ops::Margin> read = imaging::ops::ParseMargin(*text);
        if (!read)
            throw UsageError(QStringLiteral("%1 takes whole pixels or a percentage up to 100 (12 or 2%), not \"%2\"")
                                 .arg(marginOption, *text)
                                 .toStdString());
        // Checked after the anchor is read, so a margin is refused only when the final anchor,
        // whether given or kept, is custom.
        if (anchor == imaging::ops::Anchor::Custom)
            throw UsageError(QStringLiteral("%1 goes with %2").arg(marginOption, anchorOption).toStdString());
        margin = *read;
    }
}

void RefuseAbsoluteWithAnchor(const Arguments& arguments, const QString& step, imaging::ops::Anchor anchor,
                              const settings::OperationParameter& x, const settings::OperationParameter& y,
                              const settings::OperationParameter& anchorParameter) {
    // A custom anchor allows x and y; with any placed anchor, giving either coordinate is a
    // UsageError.
    if (anchor == imaging::ops::Anchor::Custom) return;
    if (arguments.value(Option(step, x)) || arguments.value(Option(step, y)))
        throw UsageError(QStringLiteral("give either %1 or %2 and %3")
                             .arg(Option(step, anchorParameter), Option(step, x), Option(step, y))
                             .toStdString());
}

}  // namespace

std::uint32_t ParseColor(const QString& option, const QString& text) {
    // Accepts exactly six hex digits, with or without '#'. toUInt also fails on non-hex characters
    // and leaves ok false.
    QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    bool ok = digits.size() == 6;
    const std::uint32_t rgb = ok ? digits.toUInt(&ok, 16) : 0;
    if (!ok)
        throw UsageError(QStringLiteral("%1 takes a colour as RRGGBB, not \"%2\"").arg(option, text).toStdString());
    // Swaps the red and blue bytes. For example, "FF8000" reads as 0xFF8000 and returns 0x0080FF,
    // with red in the low byte.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

imaging::ops::DateStampParams ReadStampParams(const Arguments& arguments, const QString& prefix) {
    const QString step = prefix.mid(2);
    imaging::ops::DateStampParams params;
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time default to the moment the options are read, formatted by StampDateText and
    // StampTimeText.
    params.date = arguments.value(Option(step, parameters::kStampDate)).value_or(imaging::StampDateText(now.date()));
    params.time = arguments.value(Option(step, parameters::kStampTime)).value_or(imaging::StampTimeText(now.time()));
    // This flag is read without the step prefix, matching the photo-date entry that
    // StampOptionTable builds without one.
    params.usePhotoDate = arguments.flag(kStampFromExif);
    params.fontFamily = arguments.value(Option(step, parameters::kStampFont)).value_or(QString());
    params.pointSize = ReadWholeNumberOrDefault(arguments, parameters::kStampSize, step);
    // The colour default is the parameter's integer default used as it is, without ParseColor's
    // byte swap.
    params.colorRef = static_cast<std::uint32_t>(parameters::kStampColor.defaultInteger());
    if (const std::optional<QString> color = arguments.value(Option(step, parameters::kStampColor)))
        params.colorRef = ParseColor(Option(step, parameters::kStampColor), *color);
    params.x = ReadWholeNumberOrDefault(arguments, parameters::kStampX, step);
    params.y = ReadWholeNumberOrDefault(arguments, parameters::kStampY, step);
    ReadAnchor(arguments, step, parameters::kStampAnchor, parameters::kStampMargin, params.anchor, params.margin);
    RefuseAbsoluteWithAnchor(arguments, step, params.anchor, parameters::kStampX, parameters::kStampY,
                             parameters::kStampAnchor);
    return params;
}

imaging::ops::WatermarkParams ReadWatermarkParams(const Arguments& arguments, const QString& prefix,
                                                  const QString& centerFlag) {
    const QString step = prefix.mid(2);
    imaging::ops::WatermarkParams params;
    params.weight = ReadWholeNumberOrDefault(arguments, parameters::kWatermarkWeight, step);
    // An empty centerFlag means the command has no centre flag, so center stays false.
    const bool center = !centerFlag.isEmpty() && arguments.flag(centerFlag);
    const std::optional<int> x = ReadWholeNumber(arguments, parameters::kWatermarkX, step);
    const std::optional<int> y = ReadWholeNumber(arguments, parameters::kWatermarkY, step);
    // The centre flag excludes any absolute coordinate. A single coordinate switches to custom
    // placement, and the other coordinate takes its parameter's default.
    if (center && (x || y))
        throw UsageError(QStringLiteral("give either %1 or %2x and %2y").arg(centerFlag, prefix).toStdString());
    if (x || y) {
        params.placement = imaging::ops::WatermarkPlacement::Custom;
        params.x = x.value_or(parameters::kWatermarkX.defaultInteger());
        params.y = y.value_or(parameters::kWatermarkY.defaultInteger());
    }
    ReadAnchor(arguments, step, parameters::kWatermarkAnchor, parameters::kWatermarkMargin, params.anchor,
               params.margin);
    RefuseAbsoluteWithAnchor(arguments, step, params.anchor, parameters::kWatermarkX, parameters::kWatermarkY,
                             parameters::kWatermarkAnchor);
    // Checked after ReadAnchor, so the centre flag also clashes with any placed anchor.
    if (center && params.anchor != imaging::ops::Anchor::Custom)
        throw UsageError(QStringLiteral("give either %1 or %2")
                             .arg(centerFlag, Option(step, parameters::kWatermarkAnchor))
                             .toStdString());
    params.scalePercent = ReadWholeNumberOrDefault(arguments, parameters::kWatermarkScale, step);
    params.tiled = arguments.flag(Option(step, parameters::kWatermarkTile));
    params.spacing = ReadWholeNumberOrDefault(arguments, parameters::kWatermarkSpacing, step);
    // Spacing is read with its default either way, but giving it explicitly without tiling is
    // refused.
    if (arguments.value(Option(step, parameters::kWatermarkSpacing)) && !params.tiled)
        throw UsageError(QStringLiteral("%1 goes with %2")
                             .arg(Option(step, parameters::kWatermarkSpacing), Option(step, parameters::kWatermarkTile))
                             .toStdString());
    return params;
}

OptionTable StampOptionTable(const QString& prefix) {
    const QString step = prefix.mid(2);
    OptionTable table;
    for (const settings::OperationParameter* parameter : settings::StampParameters())
        // The photo's date goes by one name in both commands.
        table.push_back(OptionFor(*parameter, parameter == &parameters::kStampFromPhoto ? QString() : step));
    return table;
}

OptionTable WatermarkOptionTable(const QString& prefix, const QString& centerFlag) {
    const QString step = prefix.mid(2);
    OptionTable table;
    for (const settings::OperationParameter* parameter : settings::WatermarkParameters()) {
        if (parameter == &parameters::kWatermarkCenter) continue;  // the flag's name is the command's own
        table.push_back(OptionFor(*parameter, step));
    }
    // The centre entry is added under the command's own flag name, with mid(2) dropping its
    // dashes, and uses the shared help text.
    if (!centerFlag.isEmpty())
        table.push_back({{centerFlag.mid(2)}, {}, QString::fromLatin1(parameters::kWatermarkCenter.help), {}});
    return table;
}

}  // namespace tolvane::cli
