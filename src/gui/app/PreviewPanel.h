#pragma once
// The main window's preview pane: the image picked last in the browser or the task list,
// fitted into its box, and the wallpaper command, which sets that image (all of its pixels)
// as the desktop's background.

#include <QGroupBox>

#include "core/platform/Wallpaper.h"

namespace tolvane::gui {

class PreviewImage;

class PreviewPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit PreviewPanel(QWidget* parent = nullptr);

    PreviewImage* image() const { return image_; }
    void setWallpaper(platform::WallpaperStyle style);
    // Entries left the task list: the preview of one of them is blanked, so that it is no
    // longer shown as if it were still to be worked on.
    void forgetRemoved(const QStringList& fullPaths);

private:
    PreviewImage* image_;
};

}  // namespace tolvane::gui
