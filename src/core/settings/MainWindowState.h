#pragma once
// What the main window remembers between runs: the browsed folder, the view, the format
// filter, the window's place and size and the panes' sizes. Kept in section MainWindow of
// Option.ini, apart from the sections the other settings use. Each value is checked when
// it is restored, never when it is stored.

#include <QList>
#include <QRect>
#include <QString>
#include <span>

#include "core/settings/IniFile.h"
#include "core/settings/SettingFields.h"

namespace tolvane::settings {

struct MainWindowState {
    QString folder;                               // Folder: the folder shown in the browser
    QString view = QStringLiteral("Thumbnails");  // View: "Thumbnails" or "Details"
    int formatFilter = 0;                         // FormatFilter: index of the format filter
    int left = 0;                                 // Left, Top, Width, Height: the window's
    int top = 0;                                  //   normal (not maximised) frame; a width
    int width = 0;                                //   or height of 0 means never stored
    int height = 0;
    bool maximized = false;  // Maximized
    int leftPanelWidth = 0;  // LeftPanelWidth: folder tree and preview
    int previewHeight = 0;   // PreviewHeight
    int fileViewHeight = 0;  // FileViewHeight: details or thumbnails

    friend bool operator==(const MainWindowState&, const MainWindowState&) = default;
};

std::span<const SettingField<MainWindowState>> MainWindowStateFields();

MainWindowState LoadMainWindowState(const IniFile& file);
void SaveMainWindowState(IniFile& file, const MainWindowState& state);

// Where a window whose stored frame is `stored` goes among screens whose available areas
// are `screens` (the first is the primary one): the stored frame when enough of its top
// edge (where the title bar is) lies on one screen to grab it, else a frame of the stored
// size, shrunk to fit, centred on the primary screen.
QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens);

}  // namespace tolvane::settings
