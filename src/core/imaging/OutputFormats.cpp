/*
 * Builds two arrays once, from the format table, placing each entry by its outputPosition. The
 * first array holds list positions 0..25, with the custom entry at 26. The second holds positions
 * 28..32. Every lookup maps a list index or an extension onto these two arrays. The separator
 * index 27 falls in neither range, so it has no entry.
 */
#include "core/imaging/OutputFormats.h"

#include <array>

#include "core/imaging/FileNames.h"
#include "core/imaging/FormatTable.h"

namespace tolvane::imaging {

namespace {

// Five added formats give list indexes 28 to 32.
constexpr int kAddedOutputFormatCount = 5;

struct Tables {
    // One slot more than the format count, for the custom entry at index 26.
    std::array<OutputFormat, kOutputFormatCount + 1> original{};
    std::array<OutputFormat, kAddedOutputFormatCount> added{};
};

// The format table's output formats in list order, with the custom entry.
Tables BuildTables() {
    Tables tables;
    for (const FormatEntry& entry : FormatTable()) {
        const int position = entry.outputPosition;
        // Entries with other positions, such as negative ones, are left out. Slots that no entry
        // fills keep their zeroed pointers.
        if (position >= 0 && position < kOutputFormatCount)
            tables.original[static_cast<size_t>(position)] = {entry.outputLabel, entry.extension};
        else if (position >= kAddedOutputFormatsFirst && position < kAddedOutputFormatsFirst + kAddedOutputFormatCount)
            tables.added[static_cast<size_t>(position - kAddedOutputFormatsFirst)] = {entry.outputLabel,
                                                                                      entry.extension};
    }
    tables.original[kCustomExtensionIndex] = {"All files (custom extension)", ""};
    return tables;
}

const Tables kTables = BuildTables();

}  // namespace

std::span<const OutputFormat> OutputFormatTable() { return kTables.original; }
std::span<const OutputFormat> AddedOutputFormatTable() { return kTables.added; }

const OutputFormat* OutputFormatAt(int index) {
    // Index 26 is accepted here, so it returns the custom entry with its empty extension.
    if (index >= 0 && index <= kCustomExtensionIndex) return &kTables.original[static_cast<size_t>(index)];
    if (index >= kAddedOutputFormatsFirst && index < kAddedOutputFormatsFirst + kAddedOutputFormatCount)
        return &kTables.added[static_cast<size_t>(index - kAddedOutputFormatsFirst)];
    return nullptr;
}

QString OutputExtensionAt(int index) {
    const OutputFormat* format = OutputFormatAt(index);
    return format ? QString::fromLatin1(format->extension) : QString();
}

int OutputFormatIndexOf(const QString& extension) {
    if (extension.isEmpty()) return -1;
    const QString lower = extension.toLower();
    // Stops before index 26, so the custom entry's empty extension can never match.
    for (int i = 0; i < kOutputFormatCount; ++i)
        if (lower == QLatin1String(kTables.original[i].extension)) return i;
    for (int i = 0; i < kAddedOutputFormatCount; ++i)
        if (lower == QLatin1String(kTables.added[i].extension)) return kAddedOutputFormatsFirst + i;
    return -1;
}

// A file name whose extension belongs only to the custom entry gives -1 here, so it counts as not
// available.
bool IsAvailableOutputFormat(const QString& fileName) { return OutputFormatIndexOf(LowerExtensionOf(fileName)) >= 0; }

}  // namespace tolvane::imaging
