/*
 * Lists, finds, imports, exports and deletes skin files across an ordered list of skins folders.
 * Listing and finding both let an earlier folder win over a later one. Export and delete build
 * their paths through SkinFilePath, which gives no path for "None", for a name with '/' and for a
 * name with NUL. Import and export copy through CopyWithoutReplacing, which fills an AtomicFile
 * and commits it only if nothing has taken the target name in the meantime.
 */
#include "core/settings/SkinFiles.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/imaging/FileNames.h"

namespace tolvane::settings {

namespace {

// Copies `source` to `target` as a complete file or not at all, and never replaces
// anything at `target`, not even a file that appears there while the copy is made.
bool CopyWithoutReplacing(const QString& source, const QString& target) {
    const QFileInfo targetInfo(target);
    // exists() follows links, so a dangling link at the target reports as missing yet still holds
    // the name; isSymLink catches that case.
    if (targetInfo.exists() || targetInfo.isSymLink() || !QFileInfo(source).isFile()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    try {
        AtomicFile out(target);
        QByteArray buffer;
        do {
            // The loop stops after an empty read, which comes at end of file or on a read error;
            // the error is told apart from end of file just below.
            buffer = in.read(64 * 1024);
            out.write(buffer.constData(), static_cast<size_t>(buffer.size()));
        } while (!buffer.isEmpty());
        // Flushing and fsync before the commit mean the file that appears under the target name
        // already has all its bytes on disk.
        if (in.error() != QFileDevice::NoError || std::fflush(out.stream()) != 0 || ::fsync(out.descriptor()) != 0)
            return false;
        return out.commitWithoutReplacing();
    } catch (const Error&) {
        return false;
    }
}

// A skin file's entry in the list: the text before the first dot; a name without any dot
// gives an empty entry.
QString EntryOf(const QString& fileName) {
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    // "Dark.mskn" gives "Dark", "Dark.old.mskn" also gives "Dark", and ".hidden.mskn" or "readme"
    // gives an empty entry.
    return dot < 0 ? QString() : fileName.left(dot);
}

}  // namespace

QStringList ListSkinNames(const QStringList& skinFolders) {
    QStringList files;  // of every folder, each name once: an earlier folder's file hides a later one's
    QStringList entriesSoFar;
    for (const QString& folder : skinFolders) {
        const QFileInfo info(folder);
        if (!info.isDir() || !info.isReadable()) continue;
        // The snapshot holds only entries from earlier folders, so two files of one folder that
        // share an entry (such as "Dark.mskn" and "Dark.bak") are both listed, while a later
        // folder's "Dark" is hidden.
        const QStringList earlier = entriesSoFar;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
            // Names with kTemporaryPrefix are left out, so a copy still being written does not
            // show up as a skin.
            if (name.startsWith(QLatin1String(kTemporaryPrefix)) || earlier.contains(EntryOf(name))) continue;
            files.append(name);
            entriesSoFar.append(EntryOf(name));
        }
    }
    // Case-insensitive order, with ties broken case-sensitively so the order is fixed: "B.mskn"
    // and "b.mskn" compare equal when folded, and 'B' < 'b' puts "B.mskn" first.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    // "None" goes first, outside the sort.
    QStringList entries{QString::fromLatin1(kNoSkinName)};
    for (const QString& name : files) entries.append(EntryOf(name));
    return entries;
}

QString FindSkinFile(const QStringList& skinFolders, const QString& name) {
    for (const QString& folder : skinFolders) {
        const QString path = SkinFilePath(folder, name);
        // An empty path ("None" or a refused name) is passed over, and so is a path that is a
        // folder rather than a file.
        if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    }
    return {};
}

int SelectSkinEntry(const QStringList& entries, const QString& currentSkin) {
    const qsizetype index = entries.indexOf(currentSkin);
    // A skin that is not listed selects entry 0, which is "None" in a list from ListSkinNames.
    return index < 0 ? 0 : static_cast<int>(index);
}

QString SkinFilePath(const QString& skinsFolder, const QString& name) {
    if (name == QLatin1String(kNoSkinName) || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return {};
    return imaging::EnsureTrailingSeparator(skinsFolder) + name + QLatin1String(kSkinExtension);
}

bool ImportSkin(const QString& sourcePath, const QString& skinsFolder) {
    // The file keeps its own name and extension; the source's name is not checked for ".mskn".
    return CopyWithoutReplacing(sourcePath,
                                imaging::EnsureTrailingSeparator(skinsFolder) + QFileInfo(sourcePath).fileName());
}

bool ExportSkin(const QString& skinsFolder, const QString& name, const QString& targetPath) {
    const QString skinFile = SkinFilePath(skinsFolder, name);
    return !skinFile.isEmpty() && !targetPath.isEmpty() && CopyWithoutReplacing(skinFile, targetPath);
}

bool DeleteSkin(const QString& skinsFolder, const QString& name) {
    const QString skinFile = SkinFilePath(skinsFolder, name);
    // Only an existing file is removed; isFile follows links, so for a link to a file it is the
    // link that QFile::remove takes away.
    return !skinFile.isEmpty() && QFileInfo(skinFile).isFile() && QFile::remove(skinFile);
}

}  // namespace tolvane::settings
