#include "core/platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tolvane::platform {

namespace {

QString WithTrailingSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString ExecutableFolderWithoutSeparator() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // No application object yet (early start-up, tools): ask the kernel.
    const QFileInfo executable(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return executable.absolutePath();
}

}  // namespace

QString ExecutableFolder() { return WithTrailingSeparator(ExecutableFolderWithoutSeparator()); }

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("TOLVANE_HOME");
    if (!home.isEmpty()) return WithTrailingSeparator(QDir::cleanPath(QFileInfo(home).absoluteFilePath()));
    return ExecutableFolder();
}

QString SettingsFilePath() { return ProgramFolder() + QStringLiteral("Option.ini"); }

QString SkinsFolder() { return ProgramFolder() + QStringLiteral("Skins/"); }

}  // namespace tolvane::platform
