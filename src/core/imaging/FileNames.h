#pragma once
// Name routines every output path is built from. Extensions are taken from the file-name
// part only (after the last separator) and compared in lower case.

#include <QString>

namespace tolvane::imaging {

// The file-name part of a path: everything after the last '/'.
QString FileNamePart(const QString& path);

// The extension with its leading dot as spelled ("Photo.JPG" gives ".JPG"), or empty when
// the file-name part has no dot.
QString ExtensionOf(const QString& path);

// The extension lower-cased, with its dot.
QString LowerExtensionOf(const QString& path);

// The name without its last extension: "archive.tar.gz" gives "archive.tar", ".hidden"
// gives "", a name without a dot comes back unchanged. A dot inside a folder name of a path
// is never taken for an extension.
QString StripExtension(const QString& fileName);

// The path unchanged when it ends in the separator, else with one appended.
QString EnsureTrailingSeparator(const QString& path);

}  // namespace tolvane::imaging
