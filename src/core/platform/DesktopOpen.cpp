#include "core/platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace tolvane::platform {

bool OpenWithDesktop(const QString& path) {
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace tolvane::platform
