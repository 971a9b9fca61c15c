#include "gui/common/WindowOwner.h"

#include <QWidget>
#include <QWindow>

namespace tolvane::gui {

void KeepAboveOwner(QWidget* window, QWidget* owner) {
    if (!owner) return;
    // The desktop is told of an owner (WM_TRANSIENT_FOR on X11) only for a dialog's kind of
    // window; the window's own title bar and buttons stay as they were.
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // Both native windows must exist to tie one to the other.
    owner->window()->winId();
    window->winId();
    if (QWindow* handle = window->windowHandle()) handle->setTransientParent(owner->window()->windowHandle());
}

}  // namespace tolvane::gui
