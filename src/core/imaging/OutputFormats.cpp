#include "core/imaging/OutputFormats.h"

#include <array>

#include "core/imaging/FileNames.h"
#include "core/imaging/FormatTable.h"

namespace tolvane::imaging {

namespace {

// The format table's output formats in list order, then the custom entry.
std::array<OutputFormat, kOutputFormatCount + 1> BuildTable() {
    std::array<OutputFormat, kOutputFormatCount + 1> table{};
    for (const FormatEntry& entry : FormatTable())
        if (entry.outputPosition >= 0)
            table[static_cast<size_t>(entry.outputPosition)] = {entry.outputLabel, entry.extension};
    table[kCustomExtensionIndex] = {"All files (custom extension)", ""};
    return table;
}

const std::array<OutputFormat, kOutputFormatCount + 1> kTable = BuildTable();

}  // namespace

std::span<const OutputFormat> OutputFormatTable() { return kTable; }

QString OutputExtensionAt(int index) {
    if (index < 0 || index >= kOutputFormatCount) return QString();
    return QString::fromLatin1(kTable[index].extension);
}

int OutputFormatIndexOf(const QString& extension) {
    if (extension.isEmpty()) return -1;
    const QString lower = extension.toLower();
    for (int i = 0; i < kOutputFormatCount; ++i)
        if (lower == QLatin1String(kTable[i].extension)) return i;
    return -1;
}

bool IsAvailableOutputFormat(const QString& fileName) { return OutputFormatIndexOf(LowerExtensionOf(fileName)) >= 0; }

}  // namespace tolvane::imaging
