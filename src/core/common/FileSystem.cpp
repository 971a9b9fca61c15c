/*
 * Thin wrappers over POSIX calls (stat, realpath, mkdir, unlink, open, readdir) that pass every
 * path through NativeName, so names holding non-UTF-8 bytes reach the system unchanged and names
 * read back through NameFromNative match them. Failures come back as false, -1, an empty string or
 * an invalid date, never as exceptions; several leave errno set for the caller. The stat-based
 * questions share Examine, and FolderEntries and OpenForReading open through OpenPath.
 */
#include "core/common/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/common/NativeName.h"

namespace tolvane {

namespace {

// An empty path fails without a system call; stat follows symbolic links.
bool Examine(const QString& path, struct stat& info) {
    return !path.isEmpty() && ::stat(NativeName(path).constData(), &info) == 0;
}

}  // namespace

QString AbsolutePath(const QString& path) {
    if (path.startsWith(QLatin1Char('/'))) return QDir::cleanPath(path);
    // getcwd with a null buffer allocates the name, freed by the unique_ptr; if it fails the path
    // is taken relative to "/".
    const std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
    const QString folder = current ? NameFromNative(current.get()) : QStringLiteral("/");
    return QDir::cleanPath(path.isEmpty() ? folder : folder + QLatin1Char('/') + path);
}

QString FolderOf(const QString& path) {
    const QString absolute = AbsolutePath(path);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "/a"; "/a" has its slash at 0 and gives "/".
    return slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
}

bool PathExists(const QString& path) {
    struct stat info {};
    return Examine(path, info);
}

bool IsFolder(const QString& path) {
    struct stat info {};
    return Examine(path, info) && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const QString& path) {
    struct stat info {};
    return Examine(path, info) && S_ISREG(info.st_mode);
}

QDateTime LastModified(const QString& path) {
    struct stat info {};
    if (!Examine(path, info)) return {};
    // Seconds and nanoseconds become milliseconds: 10 s and 2,500,000 ns give 10002.
    return QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000);
}

qint64 RegularFileSize(const QString& path) {
    struct stat info {};
    return Examine(path, info) && S_ISREG(info.st_mode) ? qint64(info.st_size) : -1;
}

QString CanonicalPath(const QString& path) {
    if (path.isEmpty()) return {};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(NativeName(path).constData(), nullptr),
                                                               &std::free);
    return resolved ? NameFromNative(resolved.get()) : QString();
}

bool MakeFolder(const QString& path) { return !path.isEmpty() && ::mkdir(NativeName(path).constData(), 0777) == 0; }

bool MakeFolderPath(const QString& path) {
    if (path.isEmpty()) return false;
    if (IsFolder(path)) return true;
    const QString cleaned = QDir::cleanPath(path);
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    // Parents are made first by recursion, which stops at the root where slash is 0 or there is
    // none: for "/x/y/z", "/x/y" exists before "/x/y/z" is made.
    if (slash > 0 && !MakeFolderPath(cleaned.left(slash))) return false;
    // EEXIST counts as success only when the thing now there is a folder, as when another process
    // made it in between; a file of that name fails.
    return MakeFolder(cleaned) || (errno == EEXIST && IsFolder(cleaned));
}

bool RemoveFile(const QString& path) { return !path.isEmpty() && ::unlink(NativeName(path).constData()) == 0; }

QStringList FolderEntries(const QString& folder, bool filesOnly) {
    QStringList names;
    // fdopendir takes over the descriptor, so closedir closes it; only when fdopendir fails is it
    // closed here.
    const int fd = OpenPath(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (filesOnly) {
            struct stat info {};
            // fstatat relative to the open folder with no flags follows links, so a link to a
            // regular file counts as one.
            if (::fstatat(fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        }
        names << NameFromNative(name);
    }
    ::closedir(listing);
    return names;
}

int OpenPath(const QString& path, int flags, int mode) {
    if (path.isEmpty()) {
        // An empty path fails the way open() fails on a missing name, with ENOENT.
        errno = ENOENT;
        return -1;
    }
    return ::open(NativeName(path).constData(), flags, mode);
}

bool OpenForReading(QFile& file, const QString& path) {
    const int fd = OpenPath(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    // The descriptor was not handed over, so it is closed here, and errno is set so the caller
    // always has a reason.
    errno = EIO;
    return false;
}

}  // namespace tolvane
