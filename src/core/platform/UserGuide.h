#pragma once
// Where the user guide (docs/index.html) is found. The build copies docs/ beside the
// executable, an install puts it into the installed data folder, and a portable copy may
// keep it in the program folder; they are searched in that order: the program folder, the
// executable's folder, the installed data folder.

#include <QString>
#include <QStringList>

namespace tolvane::platform {

// The guide's path inside each folder searched, in search order, without duplicates.
QStringList UserGuideCandidates();

// The first candidate that exists, or empty when there is none.
QString FindUserGuide();

}  // namespace tolvane::platform
