#include "core/batch/SameFile.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane::batch {

QString SameFileKey(const QString& path) {
    const QFileInfo info(path);
    if (QString canonical = info.canonicalFilePath(); !canonical.isEmpty()) return canonical;
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QFileInfo cleaned(absolute);
    const QString folder = QFileInfo(cleaned.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return absolute;
    return folder == QLatin1String("/") ? folder + cleaned.fileName() : folder + QLatin1Char('/') + cleaned.fileName();
}

}  // namespace tolvane::batch
