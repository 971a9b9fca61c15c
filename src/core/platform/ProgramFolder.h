#pragma once
// The program folder: where Option.ini and the Skins folder live. It is the folder of the
// running executable, or the folder named by the environment variable TOLVANE_HOME when that
// is set (tests and portable use). Every path returned here ends in '/'.

#include <QString>

namespace tolvane::platform {

// The program folder, absolute, ending in '/'. Computed afresh on each call (cheap), so a
// changed TOLVANE_HOME takes effect at once.
QString ProgramFolder();

// The running executable's folder, absolute, ending in '/' (whatever TOLVANE_HOME says).
QString ExecutableFolder();

// ProgramFolder() + "Option.ini".
QString SettingsFilePath();

// ProgramFolder() + "Skins/".
QString SkinsFolder();

}  // namespace tolvane::platform
