/*
 * Maps each MainWindowState member to its MainWindow key through one table that loading and saving
 * both walk, and loading reads a single snapshot. PlaceOnScreens keeps a stored frame whose top
 * strip can be grabbed on a screen, and otherwise centres a shrunk one on the primary screen.
 */
#include "core/settings/MainWindowState.h"

#include <algorithm>

namespace tolvane::settings {

namespace {

using S = MainWindowState;

// Each entry pairs a section and key with the member that holds it.
const SettingField<S> kFields[] = {
    {"MainWindow", "Folder", &S::folder},
    {"MainWindow", "View", &S::view},
    {"MainWindow", "FormatFilter", &S::formatFilter},
    {"MainWindow", "Left", &S::left},
    {"MainWindow", "Top", &S::top},
    {"MainWindow", "Width", &S::width},
    {"MainWindow", "Height", &S::height},
    {"MainWindow", "Maximized", &S::maximized},
    {"MainWindow", "LeftPanelWidth", &S::leftPanelWidth},
    {"MainWindow", "PreviewHeight", &S::previewHeight},
    {"MainWindow", "FileViewHeight", &S::fileViewHeight},
};

// A window can be moved back by hand when this much of its top edge is on a screen.
constexpr int kGrabWidth = 100;
constexpr int kGrabHeight = 20;

}  // namespace

std::span<const SettingField<S>> MainWindowStateFields() { return kFields; }

S LoadMainWindowState(const IniFile& file) { return ReadFields(file.snapshot(), MainWindowStateFields()); }

void SaveMainWindowState(IniFile& file, const S& state) { WriteFields(file, MainWindowStateFields(), state); }

QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens) {
    if (screens.isEmpty()) return stored;
    const QRect titleStrip(stored.left(), stored.top(), stored.width(), kGrabHeight);
    for (const QRect& screen : screens) {
        const QRect onScreen = screen.intersected(titleStrip);
        // Example: stored at (-500, 0) with size 800 x 600 on screen (0, 0, 1920 x 1040) meets the
        // strip as 300 x 20, and 300 >= 100, so the frame stays. A window narrower than 100 needs
        // its whole width on the screen, and a top of -1 leaves 19 rows, which fails.
        if (onScreen.width() >= std::min(kGrabWidth, stored.width()) && onScreen.height() >= kGrabHeight) return stored;
    }
    const QRect& primary = screens.first();
    // Example: a stored 2560 x 1440 on a 1920 x 1040 primary becomes 1920 x 1040.
    const QSize size(std::min(stored.width(), primary.width()), std::min(stored.height(), primary.height()));
    QRect centred(QPoint(0, 0), size);
    centred.moveCenter(primary.center());
    return centred;
}

}  // namespace tolvane::settings
