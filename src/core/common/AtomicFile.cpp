#include "core/common/AtomicFile.h"

#include "core/common/Error.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// New files get the permissions an ordinary open() would give them (0666 less the umask),
// not mkstemp's 0600.
mode_t DefaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(const QString& targetPath) : target_(targetPath) {
    const QFileInfo info(targetPath);
    const QString folder = info.absolutePath();
    QByteArray pattern =
        QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kTemporaryPrefix) + QStringLiteral("XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw FileError(targetPath, QStringLiteral("cannot create a file in %1 (%2)").arg(folder, SystemReason(errno)));
    temporary_ = QFile::decodeName(pattern);
    ::fchmod(fd, DefaultFileMode());
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.constData());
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

void AtomicFile::commit() {
    if (!stream_)
        throw FileError(target_, QStringLiteral("the file was already closed"));
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    if (!closed && flushed)
        error = errno;
    stream_ = nullptr;
    if (!flushed || !closed) {
        discard();
        throw FileError(target_, QStringLiteral("write failed (%1)").arg(SystemReason(error)));
    }
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        error = errno;
        discard();
        throw FileError(target_, QStringLiteral("cannot replace the file (%1)").arg(SystemReason(error)));
    }
    temporary_.clear();
}

void AtomicFile::discard() noexcept {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

void WriteFileAtomically(const QString& path, const void* data, size_t size) {
    AtomicFile file(path);
    file.write(data, size);
    file.commit();
}

}  // namespace tolvane
