/*
 * Turns the encoder options for WebP, AVIF, HEIC and JPEG XL into fields of
 * imaging::EncodeOptions, and describes those options for the help. ReadFormatFlags overwrites a
 * field only when its option is given, so whatever the caller put in `encode` beforehand stays as
 * the default. The table's texts print the defaults of a freshly built EncodeOptions.
 */
#include "cli/run/FormatFlags.h"

#include "cli/CliCommand.h"
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::cli {

namespace {

// Leaves `target` untouched when the option is absent. The bounds are inclusive, so --webp-quality
// 100 is taken and 101 is a UsageError that names the range.
void IntegerInRange(const Arguments& arguments, const char* option, int low, int high, int& target) {
    const QString name = QLatin1String(option);
    const std::optional<int> value = arguments.integer(name);
    if (!value) return;
    if (*value < low || *value > high)
        throw UsageError(QStringLiteral("%1 takes a number from %2 to %3").arg(name).arg(low).arg(high).toStdString());
    target = *value;
}

}  // namespace

void ReadFormatFlags(const Arguments& arguments, imaging::EncodeOptions& encode) {
    IntegerInRange(arguments, "--webp-quality", 0, 100, encode.webpQuality);
    // The lossless flags can only switch a field on; when the flag is absent, the field keeps what
    // `encode` already held.
    if (arguments.flag(QStringLiteral("--webp-lossless"))) encode.webpLossless = true;
    IntegerInRange(arguments, "--avif-quality", 0, 100, encode.avifQuality);
    IntegerInRange(arguments, "--avif-speed", 0, 10, encode.avifSpeed);
    IntegerInRange(arguments, "--heic-quality", 0, 100, encode.heifQuality);
    IntegerInRange(arguments, "--jxl-quality", 0, 100, encode.jxlQuality);
    if (arguments.flag(QStringLiteral("--jxl-lossless"))) encode.jxlLossless = true;
    if (arguments.flag(QStringLiteral("--jxl-lossless-jpeg"))) encode.jxlLosslessJpeg = true;
}

OptionTable FormatOptionTable() {
    const imaging::EncodeOptions defaults;
    // Only the HEIC text depends on this system: CanEncodeHeif chooses between showing the default
    // and saying that the outputs cannot be written.
    const QString heic = imaging::CanEncodeHeif()
                             ? QStringLiteral("HEIC/HEIF quality 0..100 (default %1)").arg(defaults.heifQuality)
                             : QStringLiteral(
                                   "HEIC/HEIF quality 0..100; this system's libheif has no HEIC encoder, so .heic and "
                                   ".heif outputs cannot be written");
    // Each entry holds the option names without dashes, a value placeholder (empty for a flag),
    // the help text and an empty final field.
    return {
        {{"webp-quality"}, "Q", QStringLiteral("WebP quality 0..100 (default %1)").arg(defaults.webpQuality), {}},
        {{"webp-lossless"}, {}, "write WebP without loss", {}},
        {{"avif-quality"}, "Q", QStringLiteral("AVIF quality 0..100 (default %1)").arg(defaults.avifQuality), {}},
        {{"avif-speed"},
         "S",
         QStringLiteral("AVIF encoder speed 0 (smallest) .. 10 (fastest) (default %1)").arg(defaults.avifSpeed),
         {}},
        {{"heic-quality"}, "Q", heic, {}},
        {{"jxl-quality"},
         "Q",
         QStringLiteral("JPEG XL quality 0..100, 90 being visually lossless (default %1)").arg(defaults.jxlQuality),
         {}},
        {{"jxl-lossless"}, {}, "write JPEG XL without loss", {}},
        {{"jxl-lossless-jpeg"},
         {},
         "re-pack a JPEG written as JPEG XL with no other change without loss (the JPEG can be rebuilt exactly; "
         "checked before it is written)",
         {}},
    };
}

}  // namespace tolvane::cli
