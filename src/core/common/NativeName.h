#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tolvane {

// File names on Linux are bytes, most often UTF-8 but not always (a camera card, an archive
// or an older system may have written Latin-1). A byte that is not part of valid UTF-8 is kept
// in the QString as the lone surrogate U+DC80..U+DCFF, so a name read from the disk or the
// command line comes back to the very same bytes when it is opened. Qt's own conversion turns
// such bytes into U+FFFD, after which the file can never be found again: every path handed to
// the system goes through NativeName.
QString NameFromNative(QByteArrayView bytes);
QByteArray NativeName(const QString& name);

// The name for a message: stray bytes shown as \xHH, everything else as it is.
QString ShownName(const QString& name);

}  // namespace tolvane
