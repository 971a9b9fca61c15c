// The wallpaper command: the previewed image, all of its pixels, becomes the desktop's
// background.

#include "core/common/Error.h"
#include "gui/app/MainForm.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/StatusPanels.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

void TMainForm::SetWallpaper(platform::WallpaperStyle style) {
    // Nothing is previewed (for instance right after a folder click): nothing to do.
    if (stbInfo_->panelText(0).isEmpty() || ImageEn1_->image().isNull())
        return;
    try {
        platform::SetDesktopWallpaper(ImageEn1_->image(), style);
    } catch (const Error& e) {
        Dialogs().error(this, e.message());
    }
}

}  // namespace tolvane::gui
