/*
 * Reads Limits/MaxPixels from a fresh snapshot, keeping the default 0 when missing or not a
 * number.
 */
#include "core/settings/ImageLimits.h"

namespace tolvane::settings {

ImageLimits LoadImageLimits(const IniFile& file) {
    ImageLimits limits;
    limits.maxPixels =
        file.snapshot().readInteger(QStringLiteral("Limits"), QStringLiteral("MaxPixels"), limits.maxPixels);
    return limits;
}

}  // namespace tolvane::settings
