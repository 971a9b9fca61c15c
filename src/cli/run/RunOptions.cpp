#include "cli/run/RunOptions.h"

#include "cli/CliCommand.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/OutputFormats.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/ImageLimits.h"
#include "core/settings/IniFile.h"

#include <string>

namespace tolvane::cli {

namespace {

settings::OverwritePolicy ParsePolicy(const QString& text) {
    if (text == QLatin1String("ask")) return settings::OverwritePolicy::Query;
    if (text == QLatin1String("overwrite")) return settings::OverwritePolicy::Overwrite;
    if (text == QLatin1String("rename")) return settings::OverwritePolicy::Rename;
    if (text == QLatin1String("skip")) return settings::OverwritePolicy::Ignore;
    throw UsageError(QStringLiteral("--overwrite takes ask, overwrite, rename or skip, not \"%1\"").arg(text).toStdString());
}

void ReadSettings(RunOptions& options, Arguments& arguments) {
    options.settingsPath = arguments.value(QStringLiteral("--settings")).value_or(platform::SettingsFilePath());
    options.defaults = settings::LoadRunDefaults(settings::IniFile(options.settingsPath));
    options.keepGoing = arguments.flag(QStringLiteral("--keep-going"));
    options.quiet = arguments.flag(QStringLiteral("--quiet"));
}

// Larger than any image a reader accepts (at most 2^29 pixels a side).
constexpr qlonglong kLargestPixelLimit = qlonglong(1) << 40;

// --max-pixels, else Limits/MaxPixels of the settings file, else the built-in limit; applied
// to every image this process reads (sources and the watermark picture alike).
void ReadPixelLimit(RunOptions& options, Arguments& arguments) {
    const settings::ImageLimits stored = settings::LoadImageLimits(settings::IniFile(options.settingsPath));
    options.maxPixels = stored.pixelLimitOr(imaging::kDefaultPixelLimit);
    if (const std::optional<QString> text = arguments.value(QStringLiteral("--max-pixels"))) {
        bool ok = false;
        const qlonglong pixels = text->toLongLong(&ok);
        if (!ok || pixels < 1 || pixels > kLargestPixelLimit)
            throw UsageError("--max-pixels takes a number of pixels from 1 to " + std::to_string(kLargestPixelLimit));
        options.maxPixels = pixels;
    }
    imaging::SetPixelLimit(options.maxPixels);
}

}  // namespace

QString ParseOutputExtension(const QString& option, const QString& text) {
    if (text.isEmpty())
        return QString();
    if (imaging::OutputFormatIndexOf(text) < 0)
        throw UsageError(QStringLiteral("%1 takes one of the output extensions with its dot (e.g. .png) or \"\", not \"%2\"")
                             .arg(option, text)
                             .toStdString());
    return text.toLower();
}

RunOptions ReadRunOptions(Arguments& arguments) {
    RunOptions options;
    ReadSettings(options, arguments);
    options.outputFolder = arguments.value(QStringLiteral("--output"), QStringLiteral("-o")).value_or(options.defaults.outputFolder);
    const std::optional<QString> policy = arguments.value(QStringLiteral("--overwrite"));
    options.policy = policy ? ParsePolicy(*policy) : options.defaults.overwritePolicy;
    options.collisionPattern =
        arguments.value(QStringLiteral("--rename-pattern")).value_or(options.defaults.collisionPattern);
    options.formatDefaults = {options.defaults.defaultOutputExtension, options.defaults.neverAsk};
    if (const std::optional<QString> format = arguments.value(QStringLiteral("--default-format"))) {
        options.formatDefaults = {ParseOutputExtension(QStringLiteral("--default-format"), *format), true};
        options.formatGiven = true;
    }
    if (const std::optional<int> jobs = arguments.integer(QStringLiteral("--jobs"))) {
        if (*jobs < 1 || *jobs > 256)
            throw UsageError("--jobs takes a number from 1 to 256");
        options.jobs = *jobs;
    }
    ReadPixelLimit(options, arguments);
    return options;
}

RunOptions ReadRenameOptions(Arguments& arguments) {
    RunOptions options;
    ReadSettings(options, arguments);
    return options;
}

QString RunOptionsHelp() {
    return QStringLiteral(
        "Run options:\n"
        "  -o, --output DIR        output folder (created when only its last level is missing)\n"
        "  --overwrite ask|overwrite|rename|skip\n"
        "                          when the output file exists (default: the settings file's policy)\n"
        "  --rename-pattern P      name pattern of the rename policy (default %Name%_New)\n"
        "  --default-format EXT    output extension for sources whose own cannot be written\n"
        "  --jobs N                files worked on at once (default: the number of cores)\n"
        "  --max-pixels N          the largest image read, in pixels (default: the settings file's\n"
        "                          Limits/MaxPixels, else 178956970)\n"
        "  --keep-going            a file that fails is marked Failed and the run goes on\n"
        "  --settings FILE         read defaults from this INI file instead of Option.ini\n"
        "  --quiet                 no progress bar\n"
        "\n"
        "Prints STATUS<TAB>SOURCE<TAB>OUTPUT per file and a summary. Exit status: 0 when every\n"
        "file is Done or Skipped, 1 when a file failed or the run was stopped, 2 for a usage error.\n");
}

}  // namespace tolvane::cli
