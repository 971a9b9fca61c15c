#pragma once
// The fixed table of output formats shown in every format list, in list order. Index 26,
// "All files (custom extension)", maps to no extension.

#include <QString>
#include <span>

namespace tolvane::imaging {

struct OutputFormat {
    const char* label;
    const char* extension;  // lower case with its dot; "" for the custom entry
};

// All 27 list entries in order.
std::span<const OutputFormat> OutputFormatTable();

inline constexpr int kOutputFormatCount = 26;  // real extensions, indexes 0..25
inline constexpr int kCustomExtensionIndex = 26;

// The extension of list index `index` (0..26); empty for 26 and for anything out of range.
QString OutputExtensionAt(int index);

// The list index of a lower- or mixed-case extension with its dot, or -1.
int OutputFormatIndexOf(const QString& extension);

// True when the lower-cased extension of `fileName` is one of the 26 output extensions.
bool IsAvailableOutputFormat(const QString& fileName);

}  // namespace tolvane::imaging
