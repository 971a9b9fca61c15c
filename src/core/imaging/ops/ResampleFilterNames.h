#pragma once
// The resample filters by name, in the order a list offers them: the caption a window shows
// and the name the settings file and the command line use.

#include <QString>
#include <optional>
#include <span>

#include "core/imaging/ops/Resize.h"

namespace tolvane::imaging::ops {

struct ResampleFilterName {
    ResampleFilter filter;
    const char* caption;
    const char* name;
};

inline constexpr ResampleFilterName kResampleFilterNames[] = {
    {ResampleFilter::Nearest, "Nearest", "nearest"},
    {ResampleFilter::Smooth, "Smooth", "smooth"},
};

inline std::span<const ResampleFilterName> ResampleFilterNames() { return kResampleFilterNames; }

// The filter of a name in any letter case, surrounding spaces ignored; nullopt for another.
inline std::optional<ResampleFilter> ResampleFilterFromName(const QString& text) {
    for (const ResampleFilterName& entry : kResampleFilterNames)
        if (text.trimmed().compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.filter;
    return std::nullopt;
}

inline QString NameOf(ResampleFilter filter) {
    for (const ResampleFilterName& entry : kResampleFilterNames)
        if (entry.filter == filter) return QString::fromLatin1(entry.name);
    return QString::fromLatin1(kResampleFilterNames[0].name);
}

}  // namespace tolvane::imaging::ops
