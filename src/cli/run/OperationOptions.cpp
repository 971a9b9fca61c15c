#include "cli/run/OperationOptions.h"

#include <QDateTime>
#include <cmath>

#include "cli/CliCommand.h"
#include "core/imaging/PhotoDate.h"

namespace tolvane::cli {

namespace {

int WholeNumber(const QString& option, const QString& text) {
    const double value = ParseNumber(option, text);
    if (std::fabs(value) > 1e9) throw UsageError(QStringLiteral("%1 is out of range").arg(option).toStdString());
    return static_cast<int>(std::trunc(value));
}

std::optional<int> WholeOption(const Arguments& arguments, const QString& name) {
    const std::optional<QString> text = arguments.value(name);
    if (!text) return std::nullopt;
    return WholeNumber(name, *text);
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
    imaging::ops::DateStampParams params;
    const QDateTime now = QDateTime::currentDateTime();
    params.date = arguments.value(prefix + QStringLiteral("date")).value_or(imaging::StampDateText(now.date()));
    params.time = arguments.value(prefix + QStringLiteral("time")).value_or(imaging::StampTimeText(now.time()));
    params.usePhotoDate = arguments.flag(kStampFromExif);
    params.fontFamily = arguments.value(prefix + QStringLiteral("font")).value_or(QString());
    if (const std::optional<int> size = WholeOption(arguments, prefix + QStringLiteral("size"))) {
        if (*size < 1 || *size > 999)
            throw UsageError(QStringLiteral("%1size takes 1 to 999 points").arg(prefix).toStdString());
        params.pointSize = *size;
    }
    if (const std::optional<QString> color = arguments.value(prefix + QStringLiteral("color")))
        params.colorRef = ParseColor(prefix + QStringLiteral("color"), *color);
    params.x = WholeOption(arguments, prefix + QStringLiteral("x")).value_or(0);
    params.y = WholeOption(arguments, prefix + QStringLiteral("y")).value_or(0);
    return params;
}

imaging::ops::WatermarkParams ReadWatermarkParams(const Arguments& arguments, const QString& prefix,
                                                  const QString& centerFlag) {
    imaging::ops::WatermarkParams params;
    if (const std::optional<int> weight = WholeOption(arguments, prefix + QStringLiteral("weight"))) {
        if (*weight < 0 || *weight > 255)
            throw UsageError(QStringLiteral("%1weight takes 0 to 255").arg(prefix).toStdString());
        params.weight = *weight;
    }
    const bool center = !centerFlag.isEmpty() && arguments.flag(centerFlag);
    const std::optional<int> x = WholeOption(arguments, prefix + QStringLiteral("x"));
    const std::optional<int> y = WholeOption(arguments, prefix + QStringLiteral("y"));
    if (center && (x || y))
        throw UsageError(QStringLiteral("give either %1 or %2x and %2y").arg(centerFlag, prefix).toStdString());
    if (x || y) {
        params.placement = imaging::ops::WatermarkPlacement::Custom;
        params.x = x.value_or(0);
        params.y = y.value_or(0);
    }
    return params;
}

OptionTable StampOptionTable(const QString& prefix) {
    const QString bare = prefix.mid(2);
    return {
        {{bare + "date"}, "TEXT", "the date text (default: today)", {}},
        {{bare + "time"}, "TEXT", "the time text (default: now)", {}},
        {{kStampFromExif.mid(2)}, {}, "stamp each file with when its photo was taken (EXIF, else the file's time)", {}},
        {{bare + "font"}, "FAMILY", "the font family", {}},
        {{bare + "size"}, "PT", "the size in points, 1 to 999 (default 12)", {}},
        {{bare + "color"}, "RRGGBB", "the colour (default red)", {}},
        {{bare + "x"}, "N", "the left edge of the text, in pixels", {}},
        {{bare + "y"}, "N", "the top edge of the text, in pixels", {}},
    };
}

OptionTable WatermarkOptionTable(const QString& prefix, const QString& centerFlag) {
    const QString bare = prefix.mid(2);
    OptionTable table{
        {{bare + "weight"}, "0..255", "how strongly the picture shows (default 30)", {}},
        {{bare + "x"}, "N", "the picture's left edge, in pixels (default: centred)", {}},
        {{bare + "y"}, "N", "the picture's top edge, in pixels (default: centred)", {}},
    };
    if (!centerFlag.isEmpty()) table.push_back({{centerFlag.mid(2)}, {}, "centre the picture (the default)", {}});
    return table;
}

}  // namespace tolvane::cli
