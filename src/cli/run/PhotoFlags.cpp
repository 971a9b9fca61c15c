#include "cli/run/PhotoFlags.h"

#include "cli/CliCommand.h"
#include "core/settings/IniFile.h"
#include "core/settings/PhotoSettings.h"

namespace tolvane::cli {

namespace {

int IntegerInRange(Arguments& arguments, const QString& option, int low, int high, int current) {
    const std::optional<int> value = arguments.integer(option);
    if (!value) return current;
    if (*value < low || *value > high)
        throw UsageError(
            QStringLiteral("%1 takes a number from %2 to %3").arg(option).arg(low).arg(high).toStdString());
    return *value;
}

}  // namespace

imaging::PhotoOptions ReadPhotoFlags(Arguments& arguments, const QString& settingsPath) {
    imaging::PhotoOptions options = settings::LoadPhotoOptions(settings::IniFile(settingsPath));
    options.encode.jpegQuality =
        IntegerInRange(arguments, QStringLiteral("--quality"), 1, 100, options.encode.jpegQuality);
    if (arguments.flag(QStringLiteral("--progressive"))) options.encode.jpegProgressive = true;
    options.encode.pngLevel = IntegerInRange(arguments, QStringLiteral("--png-level"), 0, 9, options.encode.pngLevel);
    if (const std::optional<QString> name = arguments.value(QStringLiteral("--tiff-compression"))) {
        const auto compression = settings::TiffCompressionFromName(*name);
        if (!compression)
            throw UsageError(QStringLiteral("--tiff-compression takes auto, none, lzw, deflate or packbits, not \"%1\"")
                                 .arg(*name)
                                 .toStdString());
        options.encode.tiffCompression = *compression;
    }
    if (arguments.flag(QStringLiteral("--no-auto-orient"))) options.read.autoOrient = false;
    if (arguments.flag(QStringLiteral("--no-lossless-turns"))) options.losslessTurns = false;
    return options;
}

QString PhotoFlagsHelp() {
    return QStringLiteral(
        "Photo options (defaults from section Photo of the settings file):\n"
        "  --quality Q             JPEG quality 1..100 (default 75)\n"
        "  --progressive           write progressive JPEGs\n"
        "  --png-level N           PNG compression level 0..9 (default 1: fast)\n"
        "  --tiff-compression auto|none|lzw|deflate|packbits\n"
        "                          TIFF compression (auto: Group 4 for black and white, else LZW)\n"
        "  --no-auto-orient        keep photos as stored instead of turning them upright by EXIF\n"
        "  --no-lossless-turns     re-encode JPEGs that are only quarter-turned or mirrored\n"
        "                          (default: turned without loss when exact for their size)\n");
}

}  // namespace tolvane::cli
