#pragma once
// The command line's options for the newer output formats (WebP, AVIF, HEIC, JPEG XL): how
// each is encoded. Each overrides the default of imaging::EncodeOptions.

#include "cli/run/Arguments.h"
#include "core/imaging/PhotoOptions.h"

namespace tolvane::cli {

// Takes the format options out of `arguments` into `encode`. UsageError for a bad value.
void ReadFormatFlags(const Arguments& arguments, imaging::EncodeOptions& encode);

// The format options, for a command's option table. The HEIC entry says so when this
// system's libheif cannot write HEIC, rather than letting a run fail on every file.
OptionTable FormatOptionTable();

}  // namespace tolvane::cli
