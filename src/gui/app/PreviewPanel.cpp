/*
 * The preview group box holds one PreviewImage and acts on what it shows, setting it as wallpaper
 * and blanking it once its file leaves the task list.
 */
#include "gui/app/PreviewPanel.h"

#include <QVBoxLayout>

#include "core/common/Error.h"
#include "gui/app/PreviewImage.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

// image_ is made without a parent; adding it to the layout puts it under this box.
PreviewPanel::PreviewPanel(QWidget* parent) : QGroupBox(QStringLiteral("Preview"), parent), image_(new PreviewImage) {
    setObjectName(QStringLiteral("gpbPreview"));
    setMinimumHeight(80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    image_->setAccessibleName(QStringLiteral("Preview"));
    layout->addWidget(image_);
}

void PreviewPanel::setWallpaper(platform::WallpaperStyle style) {
    // Nothing is previewed (for instance right after a folder click): nothing to do.
    if (image_->image().isNull()) return;
    try {
        platform::SetDesktopWallpaper(image_->image(), style);
    } catch (const Error& e) {
        Dialogs().error(window(), e.message());
    }
}

// The preview is blanked only when the path it shows is one of the removed ones.
void PreviewPanel::forgetRemoved(const QStringList& fullPaths) {
    if (!image_->path().isEmpty() && fullPaths.contains(image_->path())) image_->blank();
}

}  // namespace tolvane::gui
