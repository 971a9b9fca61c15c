#include "core/platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/imaging/FileNames.h"

namespace tolvane::platform {

namespace {

const QString kSettingsFileName = QStringLiteral("Option.ini");
const QString kSkinsFolderName = QStringLiteral("Skins/");
const QString kAppFolderName = QStringLiteral("tolvane/");
// A default settings file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxSeedSize = 1024 * 1024;

QString ExecutableFolderWithoutSeparator() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // No application object yet (early start-up, tools): ask the kernel.
    const QFileInfo executable(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return executable.absolutePath();
}

// The user's own folder of `type` for this program, e.g. ~/.config/tolvane/.
QString UserFolder(QStandardPaths::StandardLocation type) {
    return imaging::EnsureTrailingSeparator(QStandardPaths::writableLocation(type)) + kAppFolderName;
}

// Copies the first installed default settings file into `target`, never replacing a file
// that is there (two programs starting at once both try; one wins, the other reads it).
void SeedSettingsFile(const QString& target) {
    QStringList candidates{InstalledDataFolder() + kSettingsFileName};
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (folder != userConfig)
            candidates << imaging::EnsureTrailingSeparator(folder) + kAppFolderName + kSettingsFileName;
    for (const QString& candidate : candidates) {
        QFile seed(candidate);
        if (!QFileInfo(candidate).isFile() || seed.size() > kMaxSeedSize || !seed.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = seed.readAll();
        try {
            AtomicFile out(target);
            out.write(bytes.constData(), static_cast<size_t>(bytes.size()));
            out.commitWithoutReplacing();
        } catch (const Error&) {
            // The user starts without defaults; the first save reports a folder that refuses.
        }
        return;
    }
}

}  // namespace

QString ExecutableFolder() { return imaging::EnsureTrailingSeparator(ExecutableFolderWithoutSeparator()); }

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("TOLVANE_HOME");
    if (!home.isEmpty()) return imaging::EnsureTrailingSeparator(QDir::cleanPath(QFileInfo(home).absoluteFilePath()));
    return ExecutableFolder();
}

QString InstalledDataFolder() {
    if (!qEnvironmentVariableIsEmpty("TOLVANE_HOME")) return {};
    const QDir executableFolder(ExecutableFolder());
    if (executableFolder.dirName() != QLatin1String("bin")) return {};
    const QString data = QDir::cleanPath(executableFolder.absoluteFilePath(QStringLiteral("../share/tolvane")));
    return QFileInfo(data).isDir() ? imaging::EnsureTrailingSeparator(data) : QString();
}

QString SettingsFilePath() {
    if (InstalledDataFolder().isEmpty()) return ProgramFolder() + kSettingsFileName;
    const QString folder = UserFolder(QStandardPaths::GenericConfigLocation);
    const QString path = folder + kSettingsFileName;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(folder);
        SeedSettingsFile(path);
    }
    return path;
}

QStringList SkinFolders() {
    const QString installed = InstalledDataFolder();
    if (installed.isEmpty()) return {ProgramFolder() + kSkinsFolderName};
    return {UserFolder(QStandardPaths::GenericDataLocation) + kSkinsFolderName, installed + kSkinsFolderName,
            ProgramFolder() + kSkinsFolderName};
}

QString SkinsFolder() {
    const QString folder = SkinFolders().constFirst();
    if (!InstalledDataFolder().isEmpty()) QDir().mkpath(folder);
    return folder;
}

}  // namespace tolvane::platform
