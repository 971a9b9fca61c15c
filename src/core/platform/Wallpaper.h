#pragma once
// Making an image the desktop background of the current user. The image is written as
// "Tolvane_Wallpaper.bmp" into the per-user data folder (the same file every time), then
// the desktop's own setting is pointed at it. Desktops of the GNOME family are set through
// gsettings (schema org.gnome.desktop.background).

#include <QImage>
#include <QString>

namespace tolvane::platform {

enum class WallpaperStyle { Centered, Tiled, Stretched };

// The bitmap's full path: the per-user data folder followed by "Tolvane_Wallpaper.bmp".
QString WallpaperFilePath();

// The value of picture-options for a style: "centered", "wallpaper" or "stretched".
QString PictureOptionFor(WallpaperStyle style);

// Writes `image` (all of its pixels) to WallpaperFilePath() and sets the desktop background
// with `style`. Throws Error with a sentence for the user when the desktop has no setting
// we know (nothing is written then), and FileError when the bitmap cannot be written (the
// desktop is left unchanged).
void SetDesktopWallpaper(const QImage& image, WallpaperStyle style);

}  // namespace tolvane::platform
