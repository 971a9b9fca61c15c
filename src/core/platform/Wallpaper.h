#pragma once
// Making an image the desktop background of the current user. The image is written as
// "Tolvane_Wallpaper.bmp" into the per-user data folder (the same file every time), then
// the desktop's own setting is pointed at it, the way that desktop keeps it: gsettings for
// GNOME (and Budgie, Unity, Pantheon), Cinnamon and MATE, xfconf for XFCE, and Plasma's
// scripting interface over D-Bus for KDE. The desktop is told by XDG_CURRENT_DESKTOP.

#include <QImage>
#include <QString>

namespace tolvane::platform {

enum class WallpaperStyle { Centered, Tiled, Stretched };

enum class DesktopKind { Gnome, Cinnamon, Mate, Xfce, KdePlasma, Unknown };

// The desktop named by a value of XDG_CURRENT_DESKTOP (a ':'-separated list, most specific
// first; the first name we know wins).
DesktopKind DesktopFromName(const QString& xdgCurrentDesktop);

// The bitmap's full path: the per-user data folder followed by "Tolvane_Wallpaper.bmp".
QString WallpaperFilePath();

// The value of picture-options (GNOME family, Cinnamon, MATE) for a style: "centered",
// "wallpaper" or "stretched".
QString PictureOptionFor(WallpaperStyle style);

// Writes `image` (all of its pixels) to WallpaperFilePath() and sets the background of the
// desktop named by XDG_CURRENT_DESKTOP with `style`. Throws Error with a sentence for the
// user when the desktop is not one we know or its tool is missing (nothing is written
// then) or the desktop refused the change, and FileError when the bitmap cannot be written
// (the desktop is left unchanged). The desktop's tools run through Commands().
void SetDesktopWallpaper(const QImage& image, WallpaperStyle style);

}  // namespace tolvane::platform
