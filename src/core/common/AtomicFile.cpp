#include "core/common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include "core/common/Error.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/common/SystemReason.h"

namespace tolvane {

namespace {

std::atomic<bool> unnamedAllowed{true};

// Names this machine in temporary names, so that a folder shared over the network is never
// cleaned of another machine's temporaries by a process id that only means something there.
const QString& HostTag() {
    static const QString tag = [] {
        char name[256] = {};
        ::gethostname(name, sizeof name - 1);
        std::uint32_t hash = 2166136261u;  // FNV-1a: stable across runs, unlike qHash
        for (const char* c = name; *c; ++c) hash = (hash ^ std::uint8_t(*c)) * 16777619u;
        return QString::number(hash, 16).rightJustified(8, QLatin1Char('0'));
    }();
    return tag;
}

// kTemporaryPrefix, then "<pid>-<host tag>-<random>".
QString TemporaryName(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(kTemporaryPrefix) + QString::number(::getpid()) +
           QLatin1Char('-') + HostTag() + QLatin1Char('-') +
           QString::number(QRandomGenerator::global()->generate64(), 16);
}

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the named temporaries that processes of this machine left in `folder` when they
// were killed; the first AtomicFile in a folder does it, once per process.
void RemoveStaleTemporaries(const QString& folder) {
    static std::mutex mutex;
    static QSet<QString> cleaned;
    {
        const std::lock_guard lock(mutex);
        if (cleaned.contains(folder)) return;
        cleaned.insert(folder);
    }
    const QString prefix = QLatin1String(kTemporaryPrefix);
    for (const QString& name : FolderEntries(folder, true)) {
        if (!name.startsWith(prefix)) continue;
        const QStringList parts = name.mid(prefix.size()).split(QLatin1Char('-'));
        bool isNumber = false;
        const qint64 pid = parts.value(0).toLongLong(&isNumber);
        // Names of other forms (older versions, other programs) are not ours to judge.
        if (parts.size() != 3 || !isNumber || pid <= 0 || parts[1] != HostTag() || pid == ::getpid()) continue;
        if (ProcessIsGone(pid_t(pid))) ::unlink(NativeName(folder + QLatin1Char('/') + name).constData());
    }
}

// Linking an unnamed file into a folder goes through /proc/self/fd (AT_EMPTY_PATH needs a
// privilege ordinary users lack); without /proc an unnamed temporary could not be placed.
bool CanLinkUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

int OpenUnnamed(const QString& folder) {
#ifdef O_TMPFILE
    if (unnamedAllowed && CanLinkUnnamedFiles())
        return ::open(NativeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    Q_UNUSED(folder);
#endif
    return -1;
}

// A new file under a fresh temporary name; 0666 lets the umask decide its mode, as for any
// file the program creates.
int OpenNamed(const QString& folder, QString& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(folder);
        const int fd = ::open(NativeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A replaced file keeps its permissions and, where permitted (running as root, or a group
// the user belongs to), its owner and group: the owner first, as a change of owner clears
// the set-id bits.
void TakeOverOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Not permitted: the file belongs to whoever writes it, as any new file does.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        // Only fails on file systems without permissions; the file keeps its new-file mode.
    }
}

}  // namespace

void AtomicFile::allowUnnamedTemporaries(bool allowed) { unnamedAllowed = allowed; }

AtomicFile::AtomicFile(const QString& targetPath) : target_(targetPath) {
    folder_ = FolderOf(targetPath);
    RemoveStaleTemporaries(folder_);
    int fd = OpenUnnamed(folder_);
    if (fd < 0) fd = OpenNamed(folder_, named_);
    if (fd < 0) {
        const int error = errno;
        named_.clear();
        throw FileError(targetPath,
                        QStringLiteral("cannot create a file in %1 (%2)").arg(folder_, SystemReason(error)));
    }
    struct stat old {};
    if (::stat(NativeName(targetPath).constData(), &old) == 0 && S_ISREG(old.st_mode)) TakeOverOwnerAndMode(fd, old);
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        const int error = errno;
        ::close(fd);
        discard();
        throw FileError(targetPath, SystemReason(error));
    }
}

AtomicFile::~AtomicFile() { discard(); }

int AtomicFile::descriptor() const { return stream_ ? ::fileno(stream_) : -1; }

void AtomicFile::write(const void* data, size_t size) {
    if (size && std::fwrite(data, 1, size, stream_) != size) {
        const int error = errno;
        discard();
        throw FileError(target_, QStringLiteral("write failed (%1)").arg(SystemReason(error)));
    }
}

void AtomicFile::flushOrThrow() {
    if (!stream_) throw FileError(target_, QStringLiteral("the file was already closed"));
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
        const int error = errno;
        discard();
        throw FileError(target_, QStringLiteral("write failed (%1)").arg(SystemReason(error)));
    }
}

void AtomicFile::closeOrThrow() {
    const bool closed = std::fclose(stream_) == 0;
    const int error = errno;
    stream_ = nullptr;
    if (!closed) {
        discard();
        throw FileError(target_, QStringLiteral("write failed (%1)").arg(SystemReason(error)));
    }
}

// Gives the unnamed temporary a fresh name of our own form in the folder; a process killed
// between this and the rename leaves a name the next run recognises as stale.
QString AtomicFile::linkUnderUniqueName() {
    const QByteArray fdPath = QByteArray("/proc/self/fd/") + QByteArray::number(descriptor());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = TemporaryName(folder_);
        const QByteArray encoded = NativeName(name);
        if (::linkat(AT_FDCWD, fdPath.constData(), AT_FDCWD, encoded.constData(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(descriptor(), "", AT_FDCWD, encoded.constData(), AT_EMPTY_PATH) == 0)
            return name;
        if (errno != EEXIST) {
            const int error = errno;
            discard();
            throw FileError(target_, QStringLiteral("cannot place the file (%1)").arg(SystemReason(error)));
        }
    }
    discard();
    throw FileError(target_, QStringLiteral("cannot place the file (%1)").arg(SystemReason(EEXIST)));
}

void AtomicFile::syncOrThrow() {
    flushOrThrow();
    if (synced_) return;
    if (::fdatasync(descriptor()) != 0) {
        const int error = errno;
        discard();
        throw FileError(target_, QStringLiteral("write failed (%1)").arg(SystemReason(error)));
    }
    synced_ = true;
}

void AtomicFile::sync() { syncOrThrow(); }

void SyncFolder(const QString& folder) noexcept {
    const int fd = ::open(NativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void AtomicFile::retarget(const QString& targetPath) {
    if (FolderOf(targetPath) != folder_)
        throw FileError(targetPath, QStringLiteral("not in the folder of %1").arg(target_));
    target_ = targetPath;
}

void AtomicFile::commit(FolderSync folderSync) {
    syncOrThrow();
    if (named_.isEmpty()) named_ = linkUnderUniqueName();
    closeOrThrow();
    if (::rename(NativeName(named_).constData(), NativeName(target_).constData()) != 0) {
        const int error = errno;
        discard();
        throw FileError(target_, QStringLiteral("cannot replace the file (%1)").arg(SystemReason(error)));
    }
    named_.clear();
    if (folderSync == FolderSync::Now) SyncFolder(folder_);
}

bool AtomicFile::commitWithoutReplacing(FolderSync folderSync) {
    syncOrThrow();
    const QByteArray to = NativeName(target_);
    bool placed = false;
    if (named_.isEmpty()) {
        // link() never replaces: the unnamed file goes straight to the target.
        const QByteArray fdPath = QByteArray("/proc/self/fd/") + QByteArray::number(descriptor());
        placed = ::linkat(AT_FDCWD, fdPath.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0;
        if (!placed && errno != EEXIST)
            placed = ::linkat(descriptor(), "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0;
    } else {
        const QByteArray from = NativeName(named_);
        placed = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
        if (!placed && (errno == EINVAL || errno == ENOSYS)) {
            placed = ::link(from.constData(), to.constData()) == 0;  // file systems without the flag
            if (placed) ::unlink(from.constData());
        }
        if (placed) named_.clear();
    }
    const int error = errno;
    if (!placed) {
        if (error == EEXIST) return false;
        discard();
        throw FileError(target_, QStringLiteral("cannot place the file (%1)").arg(SystemReason(error)));
    }
    try {
        closeOrThrow();
    } catch (const FileError&) {
        ::unlink(to.constData());  // ours, and incomplete
        throw;
    }
    if (folderSync == FolderSync::Now) SyncFolder(folder_);
    return true;
}

void AtomicFile::discard() noexcept {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!named_.isEmpty()) {
        ::unlink(NativeName(named_).constData());
        named_.clear();
    }
}

void WriteFileAtomically(const QString& path, const void* data, size_t size) {
    AtomicFile file(path);
    file.write(data, size);
    file.commit();
}

}  // namespace tolvane
