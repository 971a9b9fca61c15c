#pragma once
// The keys a dialog has, for a window that is a plain widget: Escape presses its Cancel (or,
// after a run, Done) button, Enter presses the button that has the focus, and each time the
// window is shown the focus starts on its first field instead of the button used last.

class QWidget;

namespace tolvane::gui {

void GiveDialogKeys(QWidget* window);

}  // namespace tolvane::gui
