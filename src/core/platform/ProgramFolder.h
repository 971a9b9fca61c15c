#pragma once
// Where the program keeps its settings and finds its skins. There are two layouts:
//
// - Portable: a build tree or a copied folder, or any folder named by the environment
//   variable TOLVANE_HOME (tests, portable use). Option.ini and Skins/ live in that program
//   folder, the executable's own folder unless TOLVANE_HOME names another.
// - Installed: the executable sits in a bin/ folder beside ../share/tolvane/ (a prefix such
//   as /usr, /usr/local or ~/.local) and TOLVANE_HOME is not set. The folders of the program
//   may be read-only, so the user's settings live in $XDG_CONFIG_HOME/tolvane/Option.ini
//   (seeded from an installed default on first use) and the user's skins in
//   $XDG_DATA_HOME/tolvane/Skins, beside the installed PREFIX/share/tolvane/Skins.
//
// Every reader and writer of these files asks here. Folders returned end in '/'.

#include <QString>
#include <QStringList>

namespace tolvane::platform {

// The program folder, absolute: TOLVANE_HOME when set, else the executable's folder.
// Computed afresh on each call (cheap), so a changed TOLVANE_HOME takes effect at once.
QString ProgramFolder();

// The running executable's folder, absolute (whatever TOLVANE_HOME says).
QString ExecutableFolder();

// The installed data folder (PREFIX/share/tolvane/) when the program runs installed; empty
// for the portable layout.
QString InstalledDataFolder();

// The settings file the program reads and writes. For the installed layout its folder is
// created, and the file seeded from PREFIX/share/tolvane/Option.ini or
// $XDG_CONFIG_DIRS/tolvane/Option.ini (default /etc/xdg) when the user has none yet.
QString SettingsFilePath();

// The folders whose skins the program lists, the first of a name winning: the user's, the
// installed one, the program folder's Skins/ (portable: the last only). Folders that do not
// exist are included; the skin list passes over them.
QStringList SkinFolders();

// The folder skins are imported into and deleted from: the user's for the installed layout
// (created when missing), the program folder's Skins/ for the portable one.
QString SkinsFolder();

}  // namespace tolvane::platform
