/*
 * Reads General/Version as text, with kDefaultVersionText when the key is missing.
 */
#include "core/settings/Version.h"

namespace tolvane::settings {

QString ReadVersionText(const IniFile& file) {
    return file.readString(QStringLiteral("General"), QStringLiteral("Version"),
                           QString::fromLatin1(kDefaultVersionText));
}

}  // namespace tolvane::settings
