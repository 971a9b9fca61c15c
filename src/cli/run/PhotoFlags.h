#pragma once
// The photo options of a run on the command line. Each flag overrides the settings file's
// value (section Photo of Option.ini, or of --settings FILE).

#include <QString>

#include "cli/run/Arguments.h"
#include "core/imaging/PhotoOptions.h"

namespace tolvane::cli {

// Takes --quality, --progressive, --png-level, --tiff-compression, --no-auto-orient,
// --no-lossless-turns, --trim, --strip and the newer formats' options (FormatFlags.h) out of `arguments`, over the
// defaults of the settings file at `settingsPath`. UsageError for a bad value.
imaging::PhotoOptions ReadPhotoFlags(const Arguments& arguments, const QString& settingsPath);

// The photo flags, for a command's option table.
OptionTable PhotoOptionTable();

}  // namespace tolvane::cli
