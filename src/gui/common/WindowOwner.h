#pragma once
// A secondary window (a QWidget of its own, not a dialog) is owned by the main window the way
// a dialog is: the desktop keeps it above its owner, and a click on the owner does not bury
// it. Qt does that for dialogs alone.

class QWidget;

namespace tolvane::gui {

// Makes `window` a window of the dialog kind, transient for the window of `owner` (nothing
// when `owner` is null). Call it before `window` is first shown.
void KeepAboveOwner(QWidget* window, QWidget* owner);

}  // namespace tolvane::gui
