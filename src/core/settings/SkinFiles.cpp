#include "core/settings/SkinFiles.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"

namespace tolvane::settings {

namespace {

// A style sheet is text of a few kilobytes; a larger file is not applied.
constexpr qint64 kMaxStyleSheetSize = 1024 * 1024;

// Copies `source` to `target` as a complete file or not at all, and never replaces
// anything at `target`, not even a file that appears there while the copy is made.
bool CopyWithoutReplacing(const QString& source, const QString& target) {
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink() || !QFileInfo(source).isFile()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    try {
        AtomicFile out(target);
        QByteArray buffer;
        do {
            buffer = in.read(64 * 1024);
            out.write(buffer.constData(), static_cast<size_t>(buffer.size()));
        } while (!buffer.isEmpty());
        if (in.error() != QFileDevice::NoError || std::fflush(out.stream()) != 0 || ::fsync(out.descriptor()) != 0)
            return false;
        return out.commitWithoutReplacing();
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

QStringList ListSkinNames(const QString& skinsFolder) {
    const QFileInfo folder(skinsFolder);
    if (!folder.isDir()) throw FileError(skinsFolder, QStringLiteral("the skins folder does not exist"));
    if (!folder.isReadable()) throw FileError(skinsFolder, QStringLiteral("the skins folder cannot be read"));

    QStringList files = QDir(skinsFolder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    files.removeIf([](const QString& name) { return name.startsWith(QLatin1String(kTemporaryPrefix)); });
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });

    QStringList entries{QString::fromLatin1(kNoSkinName)};
    for (const QString& name : files) {
        // The text before the first dot; a name without any dot gives an empty entry.
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        entries.append(dot < 0 ? QString() : name.left(dot));
    }
    return entries;
}

int SelectSkinEntry(const QStringList& entries, const QString& currentSkin) {
    const qsizetype index = entries.indexOf(currentSkin);
    return index < 0 ? 0 : static_cast<int>(index);
}

QString SkinFilePath(const QString& skinsFolder, const QString& name) {
    if (name == QLatin1String(kNoSkinName) || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return {};
    QString folder = skinsFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + name + QLatin1String(kSkinExtension);
}

bool ImportSkin(const QString& sourcePath, const QString& skinsFolder) {
    QString folder = skinsFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return CopyWithoutReplacing(sourcePath, folder + QFileInfo(sourcePath).fileName());
}

bool ExportSkin(const QString& skinsFolder, const QString& name, const QString& targetPath) {
    const QString skinFile = SkinFilePath(skinsFolder, name);
    return !skinFile.isEmpty() && !targetPath.isEmpty() && CopyWithoutReplacing(skinFile, targetPath);
}

bool DeleteSkin(const QString& skinsFolder, const QString& name) {
    const QString skinFile = SkinFilePath(skinsFolder, name);
    return !skinFile.isEmpty() && QFileInfo(skinFile).isFile() && QFile::remove(skinFile);
}

QString ReadSkinStyleSheet(const QString& skinFilePath) {
    if (skinFilePath.isEmpty() || !QFileInfo(skinFilePath).isFile()) return {};
    QFile file(skinFilePath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(kMaxStyleSheetSize + 1);
    if (bytes.size() > kMaxStyleSheetSize || file.error() != QFileDevice::NoError) return {};
    return QString::fromUtf8(bytes);
}

}  // namespace tolvane::settings
