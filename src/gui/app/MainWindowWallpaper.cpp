// The wallpaper command: the previewed image, all of its pixels, becomes the desktop's
// background.

#include "core/common/Error.h"
#include "gui/app/MainWindow.h"
#include "gui/app/PreviewImage.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

void MainWindow::SetWallpaper(platform::WallpaperStyle style) {
    // Nothing is previewed (for instance right after a folder click): nothing to do.
    if (previewImage_->image().isNull()) return;
    try {
        platform::SetDesktopWallpaper(previewImage_->image(), style);
    } catch (const Error& e) {
        Dialogs().error(this, e.message());
    }
}

}  // namespace tolvane::gui
