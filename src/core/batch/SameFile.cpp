#include "core/batch/SameFile.h"

#include "core/common/FileSystem.h"

namespace tolvane::batch {

QString SameFileKey(const QString& path) {
    if (QString canonical = CanonicalPath(path); !canonical.isEmpty()) return canonical;
    // Not there yet: the folder's real path and the name.
    const QString absolute = AbsolutePath(path);
    const QString name = absolute.section(QLatin1Char('/'), -1);
    const QString folder = CanonicalPath(FolderOf(absolute));
    if (folder.isEmpty()) return absolute;
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace tolvane::batch
