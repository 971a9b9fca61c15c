#include "core/common/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/common/SystemReason.h"

namespace tolvane {

namespace {

QByteArray Encoded(const QString& path) { return NativeName(path); }

bool IsEntry(const QString& path) {
    struct stat info {};
    return ::lstat(Encoded(path).constData(), &info) == 0;
}

bool IsRealFolder(const QString& path) {
    struct stat info {};
    return ::lstat(Encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A Trash folder made here is private to the user; one that exists keeps its mode. A
// symbolic link (or anything but a folder) in its place is never followed: what it points to
// is not the user's Trash.
void MakeFolder(const QString& folder, const QString& subject) {
    if (::mkdir(Encoded(folder).constData(), 0700) != 0 && errno != EEXIST)
        throw FileError(subject,
                        QStringLiteral("cannot create the Trash folder %1 (%2)").arg(folder, SystemReason(errno)));
    if (!IsRealFolder(folder))
        throw FileError(subject, QStringLiteral("the Trash folder %1 is not a folder").arg(folder));
}

// Names longer than the file system takes are cut (at a character, keeping the extension)
// so that NAME.N.trashinfo fits: the Trash may use any name, the info file keeps the path.
constexpr qsizetype kLongestName = 255;
constexpr qsizetype kInfoSuffixRoom = 16;  // ".trashinfo" and a ".NNNN" counter

QString NameInTrash(const QString& fileName) {
    if (Encoded(fileName).size() + kInfoSuffixRoom <= kLongestName) return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 && fileName.size() - dot <= 16 ? fileName.mid(dot) : QString();
    QString base = fileName.left(fileName.size() - extension.size());
    while (!base.isEmpty() && Encoded(base + extension).size() + kInfoSuffixRoom > kLongestName) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    }
    return base + extension;
}

// Claims a name in Trash/info by creating its info file exclusively, so that
// two programs trashing at once never take the same name.
TrashedFile ClaimName(const QString& path, const QString& trashFolder) {
    const QString infoFolder = trashFolder + QStringLiteral("/info");
    const QString fileName = NameInTrash(path.section(QLatin1Char('/'), -1));
    const QByteArray content =
        "[Trash Info]\nPath=" + NativeName(AbsolutePath(path)).toPercentEncoding("/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
        "\n";
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? fileName : QStringLiteral("%1.%2").arg(fileName).arg(n);
        const QString info = infoFolder + QLatin1Char('/') + name + QStringLiteral(".trashinfo");
        const int fd = ::open(Encoded(info).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throw FileError(path, QStringLiteral("cannot write in the Trash (%1)").arg(SystemReason(errno)));
        const bool written = ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
        const int error = errno;
        ::close(fd);
        const TrashedFile trashed{trashFolder + QStringLiteral("/files/") + name, info};
        if (!written) {
            ::unlink(Encoded(info).constData());
            throw FileError(path, QStringLiteral("cannot write in the Trash (%1)").arg(SystemReason(error)));
        }
        // Any entry holds the name, a dangling symbolic link too.
        if (!IsEntry(trashed.file)) return trashed;
        ::unlink(Encoded(info).constData());  // a file without its info file holds the name
    }
    throw FileError(path, QStringLiteral("the Trash has no free name for it"));
}

// Copies `from` to `to` atomically and gives the copy `from`'s modification time.
void CopyWithTime(const QString& from, const QString& to) {
    QFile source;
    struct stat info {};
    if (!OpenForReading(source, from) || ::fstat(source.handle(), &info) != 0)
        throw FileError(from, SystemReason(errno));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) throw FileError(from, source.errorString());
    WriteFileAtomically(to, bytes.constData(), static_cast<size_t>(bytes.size()));
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(AT_FDCWD, Encoded(to).constData(), times, 0);
}

}  // namespace

QString HomeTrashFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

TrashedFile KeepInTrash(const QString& path, const QString& trashFolder) {
    if (!MakeFolderPath(FolderOf(trashFolder)))
        throw FileError(path, QStringLiteral("cannot create the folder of the Trash %1").arg(trashFolder));
    MakeFolder(trashFolder, path);
    MakeFolder(trashFolder + QStringLiteral("/files"), path);
    MakeFolder(trashFolder + QStringLiteral("/info"), path);
    const TrashedFile trashed = ClaimName(path, trashFolder);
    if (::link(Encoded(path).constData(), Encoded(trashed.file).constData()) == 0) return trashed;
    const int error = errno;
    try {
        if (error != EXDEV && error != EPERM && error != EMLINK)
            throw FileError(path, QStringLiteral("cannot keep it in the Trash (%1)").arg(SystemReason(error)));
        CopyWithTime(path, trashed.file);
    } catch (...) {
        ::unlink(Encoded(trashed.info).constData());
        throw;
    }
    return trashed;
}

void RestoreFromTrash(const TrashedFile& trashed, const QString& path) {
    if (::rename(Encoded(trashed.file).constData(), Encoded(path).constData()) != 0) {
        if (errno != EXDEV)
            throw FileError(path, QStringLiteral("cannot restore it from the Trash (%1)").arg(SystemReason(errno)));
        CopyWithTime(trashed.file, path);
        ::unlink(Encoded(trashed.file).constData());
    }
    ::unlink(Encoded(trashed.info).constData());
}

bool IsKeepInTrash(const TrashedFile& trashed, const QString& trashFolder) {
    const QString files = trashFolder + QStringLiteral("/files");
    const QString info = trashFolder + QStringLiteral("/info");
    const QString name = trashed.file.section(QLatin1Char('/'), -1);
    const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    return plain && trashed.file == files + QLatin1Char('/') + name &&
           trashed.info == info + QLatin1Char('/') + name + QStringLiteral(".trashinfo") && IsRealFolder(trashFolder) &&
           IsRealFolder(files) && IsRealFolder(info);
}

void DropFromTrash(const TrashedFile& trashed) noexcept {
    ::unlink(Encoded(trashed.file).constData());
    ::unlink(Encoded(trashed.info).constData());
}

}  // namespace tolvane
