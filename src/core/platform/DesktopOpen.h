#pragma once
// Opening a file the way the desktop's file manager would: with the program the user chose
// for its type. The desktop decides; a missing association is reported by the desktop.

#include <QString>

namespace tolvane::platform {

// Asks the desktop to open `path` (a local file). Returns false when no opener could be
// started at all.
bool OpenWithDesktop(const QString& path);

}  // namespace tolvane::platform
