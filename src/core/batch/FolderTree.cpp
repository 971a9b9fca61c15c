/*
 * Collects the files of a folder tree depth-first. Each folder's entries are sorted, hidden ones
 * are skipped, and matching regular files are recorded with their folder relative to the top.
 * Subfolders are then walked in the same sorted order. NameMasks turns each wildcard mask into a
 * case-insensitive expression, and a set of canonical folder paths keeps links from making the
 * walk list a folder twice. SubfoldersBelowCommonFolder works on the paths alone, dropping the
 * leading folder parts that all sources share.
 */
#include "core/batch/FolderTree.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/imaging/FileNames.h"

namespace tolvane::batch {

NameMasks::NameMasks(const QStringList& masks) {
    for (const QString& mask : masks)
        patterns_ << QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                        QRegularExpression::CaseInsensitiveOption);
}

bool NameMasks::matches(const QString& name) const {
    // The expressions take valid text only: stray bytes are matched in their shown form.
    const QString text = ShownName(name);
    return std::any_of(patterns_.cbegin(), patterns_.cend(),
                       [&](const QRegularExpression& pattern) { return pattern.match(text).hasMatch(); });
}

namespace {

void SortByName(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byText = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by exact comparison, so the order is fixed:
        // "A.jpg" comes before "a.jpg" because 'A' < 'a'.
        return byText != 0 ? byText < 0 : a < b;
    });
}

struct Walk {
    NameMasks include;
    NameMasks exclude;
    QSet<QString> seen;  // canonical paths of the folders listed
    std::vector<TreeFile> files;

    void list(const QString& folder, const QString& subfolder) {
        const QString canonical = CanonicalPath(folder);
        // An empty canonical path ends this branch, as does a folder already listed, which is what
        // ends a link loop.
        if (canonical.isEmpty() || seen.contains(canonical)) return;
        seen.insert(canonical);
        const QString prefix = imaging::EnsureTrailingSeparator(folder);
        // Files are recorded before any subfolder is walked, so each folder's files come ahead of
        // its subfolders' files.
        QStringList names = FolderEntries(folder, false);
        SortByName(names);
        QStringList folders;
        for (const QString& name : names) {
            if (name.startsWith(QLatin1Char('.'))) continue;
            const QString path = prefix + name;
            if (IsFolder(path)) {
                folders << name;
            } else if (IsRegularFile(path) && include.matches(name) && !exclude.matches(name)) {
                files.push_back({path, subfolder});
            }
        }
        for (const QString& name : folders)
            list(prefix + name, subfolder.isEmpty() ? name : subfolder + QLatin1Char('/') + name);
    }
};

}  // namespace

// Example: "/p/a/x.jpg" and "/p/a/b/y.jpg" split into [p, a] and [p, a, b]. Two parts are shared,
// so the result is "" and "b". No sources gives an empty list.
QStringList SubfoldersBelowCommonFolder(const QStringList& sources) {
    QList<QStringList> folders;  // each source's folder, split at its separators
    for (const QString& source : sources) folders << FolderOf(source).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype common = folders.isEmpty() ? 0 : folders.first().size();
    for (const QStringList& parts : folders) {
        common = std::min(common, parts.size());
        for (qsizetype i = 0; i < common; ++i)
            if (parts[i] != folders.first()[i]) common = i;
    }
    QStringList subfolders;
    for (const QStringList& parts : folders) subfolders << parts.mid(common).join(QLatin1Char('/'));
    return subfolders;
}

std::vector<TreeFile> ListFolderTree(const QString& top, const QStringList& include, const QStringList& exclude) {
    Walk walk{NameMasks(include), NameMasks(exclude), {}, {}};
    walk.list(top, QString());
    return std::move(walk.files);
}

}  // namespace tolvane::batch
