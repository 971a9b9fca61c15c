/*
 * Splits paths at the last '/' and takes extensions only from the name part after it, so that a
 * dot in a folder name never counts as one.
 */
#include "core/imaging/FileNames.h"

namespace tolvane::imaging {

namespace {

qsizetype NamePartStart(const QString& path) { return path.lastIndexOf(QLatin1Char('/')) + 1; }

qsizetype ExtensionStart(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the name part belongs to a folder: in "a.b/c" the slash is at 3, the name
    // starts at 4 and the dot at 1 gives -1.
    return dot >= NamePartStart(path) ? dot : -1;
}

}  // namespace

QString FileNamePart(const QString& path) { return path.mid(NamePartStart(path)); }

QString ExtensionOf(const QString& path) {
    const qsizetype dot = ExtensionStart(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString LowerExtensionOf(const QString& path) { return ExtensionOf(path).toLower(); }

QString StripExtension(const QString& fileName) {
    const qsizetype dot = ExtensionStart(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

QString EnsureTrailingSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

}  // namespace tolvane::imaging
