/*
 * Turns the core format table's read filters into the browser's entries, mask lists and file
 * dialog filter strings, all numbered the same way, with entry 0 first.
 */
#include "gui/app/FormatFilter.h"

#include <array>

#include "core/imaging/FormatTable.h"

namespace tolvane::gui {

// Both counts must match so that every entry index names one of the core's filters.
static_assert(kFormatFilterCount == imaging::kReadFilterCount);

const FormatFilterEntry& FormatFilterAt(int index) {
    // Built once, on the first call, from the core's captions.
    static const auto entries = [] {
        std::array<FormatFilterEntry, kFormatFilterCount> all{};
        for (int i = 0; i < kFormatFilterCount; ++i)
            all[static_cast<size_t>(i)].caption = imaging::ReadFilterCaption(i);
        return all;
    }();
    // A negative index or one past the end falls back to entry 0.
    if (index < 0 || index >= kFormatFilterCount) index = kAllSupportFilesIndex;
    return entries[static_cast<size_t>(index)];
}

QStringList FormatFilterMasks(int index) {
    QStringList masks = imaging::ReadFilterMasks(index);
    // "*.*" means every file here, also those without a dot in their name.
    for (QString& mask : masks)
        if (mask == QLatin1String("*.*")) mask = QStringLiteral("*");
    return masks;
}

QStringList FormatFilterDialogFilters() {
    QStringList filters;
    for (int i = 0; i < kFormatFilterCount; ++i) {
        // The dialog shows the core's masks unchanged, "*.*" included, unlike FormatFilterMasks.
        const QString masks = imaging::ReadFilterMasks(i).join(QLatin1Char(' '));
        // Captions that already show their masks keep only the caption's text before them.
        QString caption = QString::fromLatin1(imaging::ReadFilterCaption(i));
        const int paren = caption.indexOf(QLatin1Char('('));
        // "JPEG (*.jpg)" becomes "JPEG" before its masks are appended; a caption starting with a
        // parenthesis is kept whole.
        if (paren > 0) caption = caption.left(paren).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(caption, masks);
    }
    return filters;
}

}  // namespace tolvane::gui
