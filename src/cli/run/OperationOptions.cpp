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

}  // namespace

std::uint32_t ParseColor(const QString& option, const QString& text) {
    QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    bool ok = digits.size() == 6;
    const std::uint32_t rgb = ok ? digits.toUInt(&ok, 16) : 0;
    if (!ok)
        throw UsageError(QStringLiteral("%1 takes a colour as RRGGBB, not \"%2\"").arg(option, text).toStdString());
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

imaging::ops::DateStampParams ReadStampParams(const Arguments& arguments, const QString& prefix) {
    const QString step = prefix.mid(2);
    imaging::ops::DateStampParams params;
    const QDateTime now = QDateTime::currentDateTime();
    params.date = arguments.value(Option(step, parameters::kStampDate)).value_or(imaging::StampDateText(now.date()));
    params.time = arguments.value(Option(step, parameters::kStampTime)).value_or(imaging::StampTimeText(now.time()));
    params.usePhotoDate = arguments.flag(kStampFromExif);
    params.fontFamily = arguments.value(Option(step, parameters::kStampFont)).value_or(QString());
    params.pointSize = ReadWholeNumberOrDefault(arguments, parameters::kStampSize, step);
    params.colorRef = static_cast<std::uint32_t>(parameters::kStampColor.defaultInteger());
    if (const std::optional<QString> color = arguments.value(Option(step, parameters::kStampColor)))
        params.colorRef = ParseColor(Option(step, parameters::kStampColor), *color);
    params.x = ReadWholeNumberOrDefault(arguments, parameters::kStampX, step);
    params.y = ReadWholeNumberOrDefault(arguments, parameters::kStampY, step);
    return params;
}

imaging::ops::WatermarkParams ReadWatermarkParams(const Arguments& arguments, const QString& prefix,
                                                  const QString& centerFlag) {
    const QString step = prefix.mid(2);
    imaging::ops::WatermarkParams params;
    params.weight = ReadWholeNumberOrDefault(arguments, parameters::kWatermarkWeight, step);
    const bool center = !centerFlag.isEmpty() && arguments.flag(centerFlag);
    const std::optional<int> x = ReadWholeNumber(arguments, parameters::kWatermarkX, step);
    const std::optional<int> y = ReadWholeNumber(arguments, parameters::kWatermarkY, step);
    if (center && (x || y))
        throw UsageError(QStringLiteral("give either %1 or %2x and %2y").arg(centerFlag, prefix).toStdString());
    if (x || y) {
        params.placement = imaging::ops::WatermarkPlacement::Custom;
        params.x = x.value_or(parameters::kWatermarkX.defaultInteger());
        params.y = y.value_or(parameters::kWatermarkY.defaultInteger());
    }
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
    if (!centerFlag.isEmpty())
        table.push_back({{centerFlag.mid(2)}, {}, QString::fromLatin1(parameters::kWatermarkCenter.help), {}});
    return table;
}

}  // namespace tolvane::cli
