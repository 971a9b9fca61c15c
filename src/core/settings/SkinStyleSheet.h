#pragma once
// The style sheet of a skin file, made safe to apply. A skin is text from anywhere (imported
// by the user, shared by others), and Qt loads every picture its style sheet names as soon as
// a widget is drawn: a huge picture or a pipe would freeze the program at every start. So the
// pictures a skin names must be ordinary files inside the skin's own folder (or pictures built
// into the program), of a sensible size; relative names are taken from the skin's folder.

#include <QString>

namespace tolvane::settings {

struct SkinStyleSheet {
    QString styleSheet;  // ready to apply, its pictures named by absolute paths; empty: plain look
    QString problem;     // why the skin cannot be applied, fit to show a user; empty when it can
};

// Reads the skin file at `skinFilePath`. An empty path gives the plain look with no problem;
// a missing, unreadable or oversized file, or one naming a picture it may not use, gives the
// plain look and a problem.
SkinStyleSheet LoadSkinStyleSheet(const QString& skinFilePath);

}  // namespace tolvane::settings
