/*
 * Moves the photo options between imaging::PhotoOptions and section Photo of the settings file.
 * Loading reads every key into a StoredPhoto through the shared field table, then copies each
 * value into PhotoOptions, replacing a number outside its range or an unknown TIFF compression
 * name with the EncodeOptions default. Saving goes the other way: it fills a StoredPhoto from
 * PhotoOptions, turns the compression into its name and writes through the same table. The
 * kTiffNames table serves both directions and the two public name lookups.
 */
#include "core/settings/PhotoSettings.h"

#include <array>
#include <utility>

#include "core/settings/SettingFields.h"

namespace tolvane::settings {

namespace {

using imaging::TiffCompression;

// The options as the file holds them: names for the choices, plain numbers for the levels.
struct StoredPhoto {
    int jpegQuality = 75;
    bool jpegProgressive = false;
    int pngLevel = 1;
    QString tiffCompression = QStringLiteral("auto");
    bool autoOrient = true;
    bool losslessTurns = true;
    bool trimPartialBlocks = false;
    bool keepMetadata = true;
    int webpQuality = 80;
    bool webpLossless = false;
    int avifQuality = 60;
    int avifSpeed = 6;
    int heifQuality = 50;
    int jxlQuality = 90;
    bool jxlLossless = false;
    bool jxlLosslessJpeg = false;
};

// Each entry binds a StoredPhoto member to its section and key, and both ReadFields and
// WriteFields take this one table. A new option needs a member, an entry here and a line in both
// LoadPhotoOptions and SavePhotoOptions.
const SettingField<StoredPhoto> kPhotoFields[] = {
    {"Photo", "JpegQuality", &StoredPhoto::jpegQuality},
    {"Photo", "JpegProgressive", &StoredPhoto::jpegProgressive},
    {"Photo", "PngLevel", &StoredPhoto::pngLevel},
    {"Photo", "TiffCompression", &StoredPhoto::tiffCompression},
    {"Photo", "AutoOrient", &StoredPhoto::autoOrient},
    {"Photo", "LosslessTurns", &StoredPhoto::losslessTurns},
    {"Photo", "TrimPartialBlocks", &StoredPhoto::trimPartialBlocks},
    {"Photo", "KeepMetadata", &StoredPhoto::keepMetadata},
    {"Photo", "WebpQuality", &StoredPhoto::webpQuality},
    {"Photo", "WebpLossless", &StoredPhoto::webpLossless},
    {"Photo", "AvifQuality", &StoredPhoto::avifQuality},
    {"Photo", "AvifSpeed", &StoredPhoto::avifSpeed},
    {"Photo", "HeifQuality", &StoredPhoto::heifQuality},
    {"Photo", "JxlQuality", &StoredPhoto::jxlQuality},
    {"Photo", "JxlLossless", &StoredPhoto::jxlLossless},
    {"Photo", "JxlLosslessJpeg", &StoredPhoto::jxlLosslessJpeg},
};

// The first entry matters: NameOf falls back to it, so a compression value missing from this table
// is written as "auto". ValueOf compares against a trimmed, lowercased input, so a name written
// here with a capital letter could never be matched.
constexpr std::array<std::pair<TiffCompression, const char*>, 5> kTiffNames{{
    {TiffCompression::Auto, "auto"},
    {TiffCompression::None, "none"},
    {TiffCompression::Lzw, "lzw"},
    {TiffCompression::Deflate, "deflate"},
    {TiffCompression::PackBits, "packbits"},
}};

template <class Enum, std::size_t N>
QString NameOf(const std::array<std::pair<Enum, const char*>, N>& names, Enum value) {
    for (const auto& [candidate, name] : names)
        if (candidate == value) return QString::fromLatin1(name);
    // Reached only for a value with no entry, for example a TiffCompression cast from a number
    // that is not listed.
    return QString::fromLatin1(names.front().second);
}

template <class Enum, std::size_t N>
std::optional<Enum> ValueOf(const std::array<std::pair<Enum, const char*>, N>& names, const QString& text) {
    // Trimming and lowercasing make " LZW " match "lzw", both in the file and on the command line.
    const QString wanted = text.trimmed().toLower();
    for (const auto& [value, name] : names)
        if (wanted == QLatin1String(name)) return value;
    // nullopt lets each caller choose its own fallback; LoadPhotoOptions uses the EncodeOptions
    // default.
    return std::nullopt;
}

// Both bounds are inclusive. InRangeOr(100, 1, 100, 75) gives 100, and InRangeOr(0, 1, 100, 75)
// gives 75.
int InRangeOr(int value, int low, int high, int fallback) { return value >= low && value <= high ? value : fallback; }

}  // namespace

QString TiffCompressionName(TiffCompression compression) { return NameOf(kTiffNames, compression); }
std::optional<TiffCompression> TiffCompressionFromName(const QString& name) { return ValueOf(kTiffNames, name); }

imaging::PhotoOptions LoadPhotoOptions(const IniFile& file) {
    const StoredPhoto stored = ReadFields<StoredPhoto>(file.snapshot(), kPhotoFields);
    imaging::PhotoOptions options;
    // A default-constructed EncodeOptions supplies every fallback, so a rejected value takes the
    // imaging layer's default, not the StoredPhoto initializer.
    const imaging::EncodeOptions defaults;
    options.encode.jpegQuality = InRangeOr(stored.jpegQuality, 1, 100, defaults.jpegQuality);
    // jpegQualityChosen is not stored; it is derived here after the range check. A stored 150 is
    // first replaced by the default, so it reads as not chosen, just like a stored value equal to
    // the default.
    options.encode.jpegQualityChosen = options.encode.jpegQuality != defaults.jpegQuality;
    options.encode.jpegProgressive = stored.jpegProgressive;
    options.encode.pngLevel = InRangeOr(stored.pngLevel, 0, 9, defaults.pngLevel);
    // An unrecognized name such as "zip" yields nullopt and so the default compression.
    options.encode.tiffCompression = TiffCompressionFromName(stored.tiffCompression).value_or(defaults.tiffCompression);
    options.read.autoOrient = stored.autoOrient;
    options.losslessTurns = stored.losslessTurns;
    options.trimPartialBlocks = stored.trimPartialBlocks;
    options.keepMetadata = stored.keepMetadata;
    options.encode.webpQuality = InRangeOr(stored.webpQuality, 0, 100, defaults.webpQuality);
    options.encode.webpLossless = stored.webpLossless;
    options.encode.avifQuality = InRangeOr(stored.avifQuality, 0, 100, defaults.avifQuality);
    // Speed has its own range, 0..10, unlike the 0..100 quality scales around it.
    options.encode.avifSpeed = InRangeOr(stored.avifSpeed, 0, 10, defaults.avifSpeed);
    options.encode.heifQuality = InRangeOr(stored.heifQuality, 0, 100, defaults.heifQuality);
    options.encode.jxlQuality = InRangeOr(stored.jxlQuality, 0, 100, defaults.jxlQuality);
    options.encode.jxlLossless = stored.jxlLossless;
    options.encode.jxlLosslessJpeg = stored.jxlLosslessJpeg;
    return options;
}

// Nothing is range-checked on the way out: values are written as PhotoOptions holds them, and the
// next load filters them. jpegQualityChosen has no key, so it is not written.
void SavePhotoOptions(IniFile& file, const imaging::PhotoOptions& options) {
    StoredPhoto stored;
    stored.jpegQuality = options.encode.jpegQuality;
    stored.jpegProgressive = options.encode.jpegProgressive;
    stored.pngLevel = options.encode.pngLevel;
    stored.tiffCompression = TiffCompressionName(options.encode.tiffCompression);
    stored.autoOrient = options.read.autoOrient;
    stored.losslessTurns = options.losslessTurns;
    stored.trimPartialBlocks = options.trimPartialBlocks;
    stored.keepMetadata = options.keepMetadata;
    stored.webpQuality = options.encode.webpQuality;
    stored.webpLossless = options.encode.webpLossless;
    stored.avifQuality = options.encode.avifQuality;
    stored.avifSpeed = options.encode.avifSpeed;
    stored.heifQuality = options.encode.heifQuality;
    stored.jxlQuality = options.encode.jxlQuality;
    stored.jxlLossless = options.encode.jxlLossless;
    stored.jxlLosslessJpeg = options.encode.jxlLosslessJpeg;
    // The explicit template argument names the struct whose members the table points into.
    WriteFields<StoredPhoto>(file, kPhotoFields, stored);
}

}  // namespace tolvane::settings
