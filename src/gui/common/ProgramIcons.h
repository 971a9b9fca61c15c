#pragma once
// The program's own pictures (resources/icons): each is drawn at its size and at twice it, so
// that a screen scaled by more than 1 shows the larger drawing instead of an enlargement.

#include <QIcon>

namespace tolvane::gui {

// The picture `name` ("convert", "tolvane") with both its drawings.
QIcon ProgramIcon(const QString& name);

}  // namespace tolvane::gui
