#pragma once
// The options every run command shares, with their defaults from the settings file
// (Option.ini in the program folder, or --settings FILE).

#include <QString>
#include <cstdint>

#include "cli/run/Arguments.h"
#include "cli/run/InputFiles.h"
#include "core/batch/OutputPaths.h"
#include "core/imaging/PhotoOptions.h"
#include "core/settings/OverwritePolicy.h"
#include "core/settings/RunDefaults.h"

namespace tolvane::cli {

struct RunOptions {
    RunInputs inputs;  // the task list
    QString settingsPath;
    settings::RunDefaults defaults;  // as read from the settings file
    QString outputFolder;            // empty: each output goes beside its source
    settings::OverwritePolicy policy = settings::OverwritePolicy::Query;
    bool policyGiven = false;  // --overwrite was given, not taken from the settings file
    QString collisionPattern;
    batch::FormatDefaults formatDefaults;
    bool formatGiven = false;  // --default-format was given
    int jobs = 0;
    std::int64_t maxPixels = 0;  // the pixel limit in force for this run
    bool keepGoing = false;
    bool quiet = false;
    bool json = false;            // one JSON object per line on stdout
    bool dryRun = false;          // print what would happen, touch nothing
    bool verify = false;          // read every written file back before it replaces anything
    bool trash = false;           // keep replaced files in the desktop Trash (for undo)
    imaging::PhotoOptions photo;  // the settings file's Photo section under the photo flags
};

// Takes the task list (see InputFiles.h) and the shared options out of `arguments` (-o/--output, --overwrite,
// --rename-pattern,
// --default-format, --jobs, --max-pixels, --keep-going, --settings, --quiet, --json,
// --dry-run, --verify, --trash, and the photo flags of PhotoFlags.h) and sets the
// reader's pixel limit. UsageError for bad values.
RunOptions ReadRunOptions(const Arguments& arguments);

// Only the task list and the options that rename uses (--keep-going, --quiet, --json, --settings, --dry-run).
RunOptions ReadRenameOptions(const Arguments& arguments);

// An output extension given on the command line: one of the output extensions with its dot
// (any letter case, returned in lower case), or "" for none. UsageError otherwise.
QString ParseOutputExtension(const QString& option, const QString& text);

// The shared options of the run commands, and those of rename.
OptionTable RunOptionTable();
OptionTable RenameOptionTable();

// What the help of every run command says after its options: the lines printed, the exit
// status.
QString RunOutputHelp();

}  // namespace tolvane::cli
