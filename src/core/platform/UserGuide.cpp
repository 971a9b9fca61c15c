/*
 * Lists where the user guide may lie and returns the first of these that is a file. The folders
 * come from ProgramFolder, ExecutableFolder and the share/tolvane folder beside bin, plus a data
 * folder fixed at build time when one is defined.
 */
#include "core/platform/UserGuide.h"

#include <QDir>
#include <QFileInfo>

#include "core/platform/ProgramFolder.h"

namespace tolvane::platform {

namespace {

const QString kGuide = QStringLiteral("docs/index.html");

}  // namespace

QStringList UserGuideCandidates() {
    QStringList folders = {ProgramFolder(), ExecutableFolder(),
                           // An installed tree moved as a whole keeps share/ beside bin/.
                           QDir::cleanPath(ExecutableFolder() + QStringLiteral("../share/tolvane")) + QLatin1Char('/')};
#ifdef TOLVANE_INSTALL_DATADIR
    // A data folder fixed at build time is searched last.
    folders << QStringLiteral(TOLVANE_INSTALL_DATADIR "/");
#endif
    QStringList candidates;
    for (const QString& folder : folders) {
        const QString candidate = QDir::cleanPath(folder + kGuide);
        // Without TOLVANE_HOME, ProgramFolder and ExecutableFolder are the same, so repeated paths
        // are dropped while the order is kept.
        if (!candidates.contains(candidate)) candidates << candidate;
    }
    return candidates;
}

QString FindUserGuide() {
    for (const QString& candidate : UserGuideCandidates())
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}

}  // namespace tolvane::platform
