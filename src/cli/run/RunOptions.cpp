/*
 * Reads the options every run command shares, laying the command line over defaults loaded from
 * the settings file, and builds their option tables and help text. ReadSettings must run first,
 * because the settingsPath it sets is where the run defaults, pixel limit, photo options and
 * safety options are read from. ReadPixelLimit also sets the reader's pixel limit for every image
 * the process reads. ReadRenameOptions takes only the inputs, the settings options and --dry-run.
 * The tables join the run entries with the input, settings and photo tables.
 */
#include "cli/run/RunOptions.h"

#include <string>

#include "cli/CliCommand.h"
#include "cli/run/PhotoFlags.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/OutputFormats.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/ImageLimits.h"
#include "core/settings/IniFile.h"
#include "core/settings/SafetySettings.h"

namespace tolvane::cli {

namespace {

// The command-line words differ from the enum names: "ask" maps to Query and "skip" to Ignore. The
// matching is exact and case-sensitive.
settings::OverwritePolicy ParsePolicy(const QString& text) {
    if (text == QLatin1String("ask")) return settings::OverwritePolicy::Query;
    if (text == QLatin1String("overwrite")) return settings::OverwritePolicy::Overwrite;
    if (text == QLatin1String("rename")) return settings::OverwritePolicy::Rename;
    if (text == QLatin1String("skip")) return settings::OverwritePolicy::Ignore;
    throw UsageError(
        QStringLiteral("--overwrite takes ask, overwrite, rename or skip, not \"%1\"").arg(text).toStdString());
}

void ReadSettings(RunOptions& options, const Arguments& arguments) {
    // A --settings path replaces the platform's settings file entirely; the two are not merged.
    options.settingsPath = arguments.value(QStringLiteral("--settings")).value_or(platform::SettingsFilePath());
    options.defaults = settings::LoadRunDefaults(settings::IniFile(options.settingsPath));
    // A script's run goes on past a file that fails (it is told and marked Failed), so one bad
    // file among thousands does not leave the rest undone; --keep-going stays accepted.
    if (arguments.flag(QStringLiteral("--stop-on-error")) && arguments.flag(QStringLiteral("--keep-going")))
        throw UsageError("--stop-on-error and --keep-going contradict each other");
    // keepGoing is on unless --stop-on-error is given; --keep-going is only checked for the
    // contradiction above.
    options.keepGoing = !arguments.flag(QStringLiteral("--stop-on-error"));
    options.quiet = arguments.flag(QStringLiteral("--quiet"));
    options.json = arguments.flag(QStringLiteral("--json"));
}

// Larger than any image a reader accepts (at most 2^29 pixels a side).
constexpr qlonglong kLargestPixelLimit = qlonglong(1) << 40;

// --max-pixels, else Limits/MaxPixels of the settings file, else the built-in limit; applied
// to every image this process reads (sources and the watermark picture alike).
void ReadPixelLimit(RunOptions& options, const Arguments& arguments) {
    const settings::ImageLimits stored = settings::LoadImageLimits(settings::IniFile(options.settingsPath));
    // The settings file's limit is used when it has one, else the built-in default; --max-pixels
    // below can replace it.
    options.maxPixels = stored.pixelLimitOr(imaging::kDefaultPixelLimit);
    if (const std::optional<QString> text = arguments.value(QStringLiteral("--max-pixels"))) {
        bool ok = false;
        // toLongLong accepts only whole-number text, so "1e6" or "" leave ok false. The accepted
        // range is 1 to 2^40 (1099511627776).
        const qlonglong pixels = text->toLongLong(&ok);
        if (!ok || pixels < 1 || pixels > kLargestPixelLimit)
            throw UsageError("--max-pixels takes a number of pixels from 1 to " + std::to_string(kLargestPixelLimit));
        options.maxPixels = pixels;
    }
    // Runs even when nothing was given on the command line, so the reader's limit always equals
    // options.maxPixels.
    imaging::SetPixelLimit(options.maxPixels);
}

}  // namespace

QString ParseOutputExtension(const QString& option, const QString& text) {
    // Empty text stands for "no default format" and is returned without any lookup.
    if (text.isEmpty()) return QString();
    // "png", "PNG" and ".png" name one format: a script need not know about the dot.
    const QString extension = text.startsWith(QLatin1Char('.')) ? text : QLatin1Char('.') + text;
    // The lookup gets the extension in the case it was given; lower-casing happens only in the
    // return value.
    if (imaging::OutputFormatIndexOf(extension) < 0)
        throw UsageError(QStringLiteral("%1 takes one of the output extensions (e.g. png or .png; tolvane-cli formats "
                                        "lists them) or \"\", not \"%2\"")
                             .arg(option, text)
                             .toStdString());
    return extension.toLower();
}

RunOptions ReadRunOptions(const Arguments& arguments) {
    RunOptions options;
    options.inputs = ReadRunInputs(arguments);
    ReadSettings(options, arguments);
    // The settings file's folder may be empty too, and then each output goes beside its source.
    options.outputFolder = arguments.value(QStringLiteral("--output")).value_or(options.defaults.outputFolder);
    const std::optional<QString> policy = arguments.value(QStringLiteral("--overwrite"));
    options.policy = policy ? ParsePolicy(*policy) : options.defaults.overwritePolicy;
    // policyGiven lets later code tell an explicit --overwrite from the settings file's policy.
    options.policyGiven = policy.has_value();
    options.collisionPattern =
        arguments.value(QStringLiteral("--rename-pattern")).value_or(options.defaults.collisionPattern);
    // Without --default-format, the extension and neverAsk come from the settings file. With it,
    // the given extension (even "") is used and neverAsk is forced on.
    options.formatDefaults = {options.defaults.defaultOutputExtension, options.defaults.neverAsk};
    if (const std::optional<QString> format = arguments.value(QStringLiteral("--default-format"))) {
        options.formatDefaults = {ParseOutputExtension(QStringLiteral("--default-format"), *format), true};
        options.formatGiven = true;
    }
    // jobs stays 0 when --jobs is absent; per the help text, the default is the number of cores.
    if (const std::optional<int> jobs = arguments.integer(QStringLiteral("--jobs"))) {
        if (*jobs < 1 || *jobs > 256) throw UsageError("--jobs takes a number from 1 to 256");
        options.jobs = *jobs;
    }
    // Has to come after ReadSettings, since it reads the limit from options.settingsPath.
    ReadPixelLimit(options, arguments);
    options.photo = ReadPhotoFlags(arguments, options.settingsPath);
    options.dryRun = arguments.flag(QStringLiteral("--dry-run"));
    options.verify = arguments.flag(QStringLiteral("--verify"));
    if (arguments.flag(QStringLiteral("--trash")) && arguments.flag(QStringLiteral("--no-trash")))
        throw UsageError("--trash and --no-trash contradict each other");
    // --trash wins outright, --no-trash turns trashing off, and only when neither is given is the
    // settings file's Safety value loaded.
    options.trash = arguments.flag(QStringLiteral("--trash")) ||
                    (!arguments.flag(QStringLiteral("--no-trash")) &&
                     settings::LoadSafetyOptions(settings::IniFile(options.settingsPath)).keepReplacedInTrash);
    return options;
}

RunOptions ReadRenameOptions(const Arguments& arguments) {
    RunOptions options;
    // Output folder, policy, formats, jobs and photo options stay at their struct defaults, and no
    // pixel limit is set.
    options.inputs = ReadRunInputs(arguments);
    ReadSettings(options, arguments);
    options.dryRun = arguments.flag(QStringLiteral("--dry-run"));
    return options;
}

namespace {

// Shared by both RunOptionTable and RenameOptionTable.
OptionTable SettingsOptionTable() {
    return {
        {{"stop-on-error"}, {}, "the run ends at the first file that fails (the rest read Ready)", {}},
        {{"keep-going"}, {}, "a file that fails is marked Failed and the run goes on (the default)", {}},
        {{"settings"}, "FILE", "read defaults from this INI file instead of Option.ini", {}},
        {{"quiet"}, {}, "no progress line", {}},
        {{"json"}, {}, "one JSON object per line on stdout instead of the tab-separated lines", {}},
    };
}

}  // namespace

OptionTable RunOptionTable() {
    // The order is the run entries, then the input options, the settings options and the photo
    // flags.
    return Joined(
        {
            {{"output", "o"},
             "DIR",
             "output folder (created when only its last level is missing; default: the settings file's "
             "OutputDir, else each output beside its source)",
             {}},
            {{"overwrite"},
             "POLICY",
             "when the output file exists: ask, overwrite, rename or skip "
             "(default: the settings file's policy)",
             {"ask", "overwrite", "rename", "skip"}},
            {{"rename-pattern"}, "P", "name pattern of the rename policy (default %Name%_New)", {}},
            {{"default-format"}, "EXT", "output extension for sources whose own cannot be written", {}},
            {{"jobs"}, "N", "files worked on at once (default: the number of cores)", {}},
            {{"max-pixels"},
             "N",
             "the largest image read, in pixels (default: the settings file's "
             "Limits/MaxPixels, else 178956970)",
             {}},
            {{"verify"},
             {},
             "read every written file back before it replaces anything; a file that "
             "does not read back fails and its target is left as it was",
             {}},
            {{"dry-run"},
             {},
             "print what would happen to each file (Would-write, Would-overwrite, "
             "Would-rename, Would-skip, Would-ask-format, Would-ask-overwrite) and touch "
             "nothing; files are not read, so read errors do not show",
             {}},
            {{"trash"},
             {},
             "keep each replaced file in the desktop Trash, so that 'tolvane-cli undo' "
             "can put it back (default: the settings file's Safety/KeepReplacedInTrash, on when unset)",
             {}},
            {{"no-trash"}, {}, "replace files without keeping them in the Trash", {}},
        },
        Joined(InputOptionTable(true), Joined(SettingsOptionTable(), PhotoOptionTable())));
}

OptionTable RenameOptionTable() {
    // Rename gets the input options built with false, no photo flags, and its own wording for
    // --dry-run.
    return Joined({{{"dry-run"},
                    {},
                    "print each file's new name with Would-rename, or Would-skip where a file of "
                    "that name is there, and rename nothing",
                    {}}},
                  Joined(InputOptionTable(false), SettingsOptionTable()));
}

QString RunOutputHelp() {
    return QStringLiteral(
        "FILE may be a folder with -r; --files-from adds a list. Without -o or the settings file's\n"
        "OutputDir each output goes beside its source. A file that fails reads Failed and the run\n"
        "goes on (--stop-on-error ends it). On a terminal an existing output is asked about: y, n,\n"
        "a (all) or N (none).\n"
        "Prints STATUS<TAB>SOURCE<TAB>OUTPUT per file and a summary. Without a terminal, a run that\n"
        "would ask a question is refused before any file is touched. Every run is journalled;\n"
        "'tolvane-cli undo' takes the last one back. Exit status: 0 when every file is Done or\n"
        "Skipped, 1 when a file failed or the run ended early, 2 for a usage error, 128 + the\n"
        "signal when Ctrl-C (130), SIGTERM (143) or SIGHUP (129) stopped it after the files in hand.");
}

}  // namespace tolvane::cli
