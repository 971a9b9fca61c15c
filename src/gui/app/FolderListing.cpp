#include "gui/app/FolderListing.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"

namespace tolvane::gui {

QStringList ListMatchingFiles(const QString& folder, const QStringList& masks, HiddenFiles hidden) {
    QList<QRegularExpression> patterns;
    for (const QString& mask : masks)
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto matches = [&](const QString& name) {
        // The expressions take valid text only: stray bytes are matched in their shown form.
        const QString text = ShownName(name);
        return std::any_of(patterns.cbegin(), patterns.cend(),
                           [&](const QRegularExpression& pattern) { return pattern.match(text).hasMatch(); });
    };
    // Read with the names' own bytes: a name that is not UTF-8 must still open later.
    QStringList names;
    for (QString& name : FolderEntries(folder, true)) {
        if (hidden == HiddenFiles::Skip && name.startsWith(QLatin1Char('.'))) continue;
        if (matches(name)) names << std::move(name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

}  // namespace tolvane::gui
