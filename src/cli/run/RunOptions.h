#pragma once
// The options every run command shares, with their defaults from the settings file
// (Option.ini in the program folder, or --settings FILE).

#include "cli/run/Arguments.h"
#include "core/batch/OutputPaths.h"
#include "core/settings/OverwritePolicy.h"
#include "core/settings/RunDefaults.h"

#include <QString>
#include <cstdint>

namespace tolvane::cli {

struct RunOptions {
    QString settingsPath;
    settings::RunDefaults defaults;  // as read from the settings file
    QString outputFolder;
    settings::OverwritePolicy policy = settings::OverwritePolicy::Query;
    QString collisionPattern;
    batch::FormatDefaults formatDefaults;
    bool formatGiven = false;  // --default-format was given
    int jobs = 0;
    std::int64_t maxPixels = 0;  // the pixel limit in force for this run
    bool keepGoing = false;
    bool quiet = false;
};

// Takes the shared options out of `arguments` (-o/--output, --overwrite, --rename-pattern,
// --default-format, --jobs, --max-pixels, --keep-going, --settings, --quiet) and sets the
// reader's pixel limit. UsageError for bad values.
RunOptions ReadRunOptions(Arguments& arguments);

// Only the options that rename uses (--keep-going, --quiet, --settings).
RunOptions ReadRenameOptions(Arguments& arguments);

// An output extension given on the command line: one of the output extensions with its dot
// (any letter case, returned in lower case), or "" for none. UsageError otherwise.
QString ParseOutputExtension(const QString& option, const QString& text);

// The help text of the shared options.
QString RunOptionsHelp();

}  // namespace tolvane::cli
