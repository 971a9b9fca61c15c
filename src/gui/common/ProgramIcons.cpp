/*
 * Builds an icon from a named resource picture and its double-size drawing under :/icons.
 */
#include "gui/common/ProgramIcons.h"

namespace tolvane::gui {

QIcon ProgramIcon(const QString& name) {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(name));
    icon.addFile(QStringLiteral(":/icons/%1@2x.png").arg(name));
    return icon;
}

}  // namespace tolvane::gui
