/*
 * Builds a run's photo options by loading the settings file's photo section and then laying the
 * command-line flags over it, and lists those flags for a command's option table. Each on/off flag
 * moves its setting one way only (--strip only turns keepMetadata off), so an absent flag leaves
 * the settings file's value in place. The newer formats' options are read last by ReadFormatFlags,
 * and their entries from FormatOptionTable are appended to this table.
 */
#include "cli/run/PhotoFlags.h"

#include "cli/CliCommand.h"
#include "cli/run/FormatFlags.h"
#include "core/settings/IniFile.h"
#include "core/settings/PhotoSettings.h"

namespace tolvane::cli {

namespace {

// Gives back `current` when the option is absent, so the loaded value survives. The bounds are
// inclusive: with 0 to 9, a value of 9 passes and 10 is refused.
int IntegerInRange(const Arguments& arguments, const QString& option, int low, int high, int current) {
    const std::optional<int> value = arguments.integer(option);
    if (!value) return current;
    if (*value < low || *value > high)
        throw UsageError(
            QStringLiteral("%1 takes a number from %2 to %3").arg(option).arg(low).arg(high).toStdString());
    return *value;
}

}  // namespace

imaging::PhotoOptions ReadPhotoFlags(const Arguments& arguments, const QString& settingsPath) {
    imaging::PhotoOptions options = settings::LoadPhotoOptions(settings::IniFile(settingsPath));
    // Presence is tested first so that jpegQualityChosen is set only when --quality was given. Per
    // the help text, a chosen quality replaces the quality a re-encoded JPEG would otherwise keep.
    if (arguments.value(QStringLiteral("--quality"))) {
        options.encode.jpegQuality =
            IntegerInRange(arguments, QStringLiteral("--quality"), 1, 100, options.encode.jpegQuality);
        options.encode.jpegQualityChosen = true;
    }
    if (arguments.flag(QStringLiteral("--progressive"))) options.encode.jpegProgressive = true;
    // No presence test is needed here, because IntegerInRange falls back to the loaded level.
    options.encode.pngLevel = IntegerInRange(arguments, QStringLiteral("--png-level"), 0, 9, options.encode.pngLevel);
    if (const std::optional<QString> name = arguments.value(QStringLiteral("--tiff-compression"))) {
        // A name outside the five listed in the message gives nullopt, and that becomes a
        // UsageError quoting the name.
        const auto compression = settings::TiffCompressionFromName(*name);
        if (!compression)
            throw UsageError(QStringLiteral("--tiff-compression takes auto, none, lzw, deflate or packbits, not \"%1\"")
                                 .arg(*name)
                                 .toStdString());
        options.encode.tiffCompression = *compression;
    }
    if (arguments.flag(QStringLiteral("--no-auto-orient"))) options.read.autoOrient = false;
    if (arguments.flag(QStringLiteral("--no-lossless-turns"))) options.losslessTurns = false;
    if (arguments.flag(QStringLiteral("--trim"))) options.trimPartialBlocks = true;
    if (arguments.flag(QStringLiteral("--strip"))) options.keepMetadata = false;
    // Runs after the flags above and fills the same encode options with the newer formats' values.
    ReadFormatFlags(arguments, options.encode);
    return options;
}

OptionTable PhotoOptionTable() {
    OptionTable table{
        {{"quality"},
         "Q",
         "JPEG quality 1..100 (default: the settings file's Photo/JpegQuality, else 75; a JPEG that a turn or a "
         "crop must re-encode keeps its own quality unless this is given)",
         {}},
        {{"progressive"}, {}, "write progressive JPEGs", {}},
        {{"png-level"}, "N", "PNG compression level 0..9 (default 1: fast)", {}},
        {{"tiff-compression"},
         "KIND",
         "TIFF compression (auto: Group 4 for black and white, else LZW)",
         {"auto", "none", "lzw", "deflate", "packbits"}},
        {{"no-auto-orient"}, {}, "keep photos as stored instead of turning them upright by their EXIF orientation", {}},
        {{"no-lossless-turns"},
         {},
         "re-encode JPEGs that are only quarter-turned, mirrored or cropped (default: turned without loss where "
         "exact for their size, cropped without loss where the part's corner lies on the block grid)",
         {}},
        {{"trim"},
         {},
         "where a lossless turn is not exact for a JPEG's size, cut off the partial edge blocks (up to 15 pixels) "
         "instead of re-encoding",
         {}},
        {{"strip"},
         {},
         "write no metadata (default: a photo's EXIF, XMP, IPTC and colour profile are kept in JPEG, PNG and TIFF "
         "outputs, and EXIF, XMP and colour profile in WebP, AVIF, HEIC and JPEG XL outputs)",
         {}},
    };
    // The format entries go after the photo ones, so the photo flags come first in the table.
    const OptionTable formats = FormatOptionTable();
    table.insert(table.end(), formats.begin(), formats.end());
    return table;
}

}  // namespace tolvane::cli
