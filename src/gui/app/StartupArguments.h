#pragma once
// What the program does with the files it is started with, as a file manager's "Open with"
// passes them: image files and folders go into the task list (a folder gives its images); a
// single package opens the pack and unpack window on its Unpack page. A single first argument
// that is neither an image nor a folder is taken as a package for that page too, shown when
// the user opens the window.

#include <QStringList>

namespace tolvane::gui {

class MainWindow;

// Call before the main window is made (the pack and unpack window reads its package then).
void PrepareStartupArguments(const QStringList& paths);
// Call once the main window is up: fills its task list or opens the package.
void OpenStartupArguments(MainWindow& mainForm, const QStringList& paths);

}  // namespace tolvane::gui
