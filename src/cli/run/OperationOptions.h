#pragma once
// Options of the stamp and watermark steps, shared by their own commands and by process
// (where they carry a prefix: --stamp-date, --watermark-weight, ...).

#include <QString>
#include <cstdint>

#include "cli/run/Arguments.h"
#include "core/imaging/ops/DateStamp.h"
#include "core/imaging/ops/Watermark.h"
#include "core/settings/OperationParameters.h"

namespace tolvane::cli {

// RRGGBB (an optional leading '#') as a 0x00BBGGRR colour value; UsageError otherwise.
std::uint32_t ParseColor(const QString& option, const QString& text);

// The options of the stamp step: `prefix` + date, time, font, size, color, x, y, and kStampFromExif.
OptionTable StampOptionTable(const QString& prefix);
// The options of the watermark step: `prefix` + weight, x, y, and `centerFlag` when given.
OptionTable WatermarkOptionTable(const QString& prefix, const QString& centerFlag);

// The flag that stamps each file with the date its photo was taken, under this one name for
// the stamp command and the process command's stamp step alike.
inline const QString kStampFromExif =
    QStringLiteral("--") + QLatin1String(settings::parameters::kStampFromPhoto.cliOption);

// `prefix` + date, time, font, size, color, x, y, and kStampFromExif. Date and time default
// to now, in the formats the windows fill their fields with.
imaging::ops::DateStampParams ReadStampParams(const Arguments& arguments, const QString& prefix);

// `prefix` + weight, x, y; `centerFlag` (may be empty) forces the centre. The watermark is
// centred unless x or y is given.
imaging::ops::WatermarkParams ReadWatermarkParams(const Arguments& arguments, const QString& prefix,
                                                  const QString& centerFlag);

}  // namespace tolvane::cli
