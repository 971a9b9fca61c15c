#pragma once
// The output formats shown in every format list, in list order: the 26 original formats
// (indexes 0..25), "All files (custom extension)" (26, no extension), a separator (27), then
// the formats added later (28 on). Indexes stay what settings and callers remember.

#include <QString>
#include <span>

namespace tolvane::imaging {

struct OutputFormat {
    const char* label;
    const char* extension;  // lower case with its dot; "" for the custom entry
};

// The 27 original list entries in order (the 26 formats and the custom entry).
std::span<const OutputFormat> OutputFormatTable();
// The formats added later, in list order from kAddedOutputFormatsFirst.
std::span<const OutputFormat> AddedOutputFormatTable();

inline constexpr int kOutputFormatCount = 26;  // original extensions, indexes 0..25
inline constexpr int kCustomExtensionIndex = 26;
inline constexpr int kOutputSeparatorIndex = 27;
inline constexpr int kAddedOutputFormatsFirst = 28;

// The entry at list index `index`; nullptr for the separator and out of range.
const OutputFormat* OutputFormatAt(int index);

// The extension of list index `index`; empty for the custom entry, the separator and
// anything out of range.
QString OutputExtensionAt(int index);

// The list index of a lower- or mixed-case extension with its dot, or -1.
int OutputFormatIndexOf(const QString& extension);

// True when the lower-cased extension of `fileName` is one of the output extensions.
bool IsAvailableOutputFormat(const QString& fileName);

}  // namespace tolvane::imaging
