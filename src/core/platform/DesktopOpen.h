#pragma once
// Opening a file the way the desktop's file manager would: with the program the user chose
// for its type. When the desktop has no such program, the caller is told in a sentence it
// can show (the desktop itself only writes its reason to the terminal).

#include <QString>
#include <functional>

class QObject;

namespace tolvane::platform {

// "No program is set up to open PATH."
QString NoProgramMessage(const QString& path);

// Asks the desktop to open `path` (a local file) and returns at once. When it turns out
// that nothing could open the file, `failed` runs on `context`'s thread with a sentence for
// the user (never after `context` is gone).
void OpenWithDesktop(const QString& path, QObject* context, std::function<void(const QString& message)> failed);

}  // namespace tolvane::platform
