#pragma once
// Limits on the images the program reads: section Limits of Option.ini. Users with
// genuinely huge images raise MaxPixels there (or per run with the CLI's --max-pixels).

#include "core/settings/IniFile.h"

namespace tolvane::settings {

struct ImageLimits {
    int maxPixels = 0;  // Limits/MaxPixels: the largest image read, in pixels; 0 or less: the built-in limit

    // The limit in force: the stored one when set, else `builtIn`.
    long long pixelLimitOr(long long builtIn) const { return maxPixels > 0 ? maxPixels : builtIn; }
};

ImageLimits LoadImageLimits(const IniFile& file);

}  // namespace tolvane::settings
