#pragma once
// The folder browser's format filter: entries of a caption and the file-name masks it
// lets through, as the core's format table describes them. Entry 0 covers every format the
// program reads.

#include <QString>
#include <QStringList>

#include "core/imaging/FormatTable.h"

namespace tolvane::gui {

struct FormatFilterEntry {
    const char* caption;
};

inline constexpr int kFormatFilterCount = imaging::kReadFilterCount;
inline constexpr int kAllSupportFilesIndex = 0;

const FormatFilterEntry& FormatFilterAt(int index);

// The masks of entry `index` as a list ("*.bmp", "*.dib", ...); entry 0 when out of range.
QStringList FormatFilterMasks(int index);

// A file dialog filter list: every entry as "caption (masks)", entry 0 first.
QStringList FormatFilterDialogFilters();

}  // namespace tolvane::gui
