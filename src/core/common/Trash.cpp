#include "core/common/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"

namespace tolvane {

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

void MakeFolder(const QString& folder, const QString& subject) {
    if (!QDir().mkpath(folder))
        throw FileError(subject, QStringLiteral("cannot create the Trash folder %1").arg(folder));
    ::chmod(Encoded(folder).constData(), 0700);
}

// Claims a name in Trash/info by creating its info file exclusively, so that
// two programs trashing at once never take the same name.
TrashedFile ClaimName(const QString& path, const QString& trashFolder) {
    const QString infoFolder = trashFolder + QStringLiteral("/info");
    const QString fileName = QFileInfo(path).fileName();
    const QByteArray content =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
        "\n";
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? fileName : QStringLiteral("%1.%2").arg(fileName).arg(n);
        const QString info = infoFolder + QLatin1Char('/') + name + QStringLiteral(".trashinfo");
        const int fd = ::open(Encoded(info).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
        if (!QFileInfo::exists(trashed.file)) return trashed;
        ::unlink(Encoded(info).constData());  // a file without its info file holds the name
    }
    throw FileError(path, QStringLiteral("the Trash has no free name for it"));
}

// Copies `from` to `to` atomically and gives the copy `from`'s modification time.
void CopyWithTime(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) throw FileError(from, source.errorString());
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) throw FileError(from, source.errorString());
    WriteFileAtomically(to, bytes.constData(), static_cast<size_t>(bytes.size()));
    QFile copy(to);
    const QDateTime modified = QFileInfo(from).lastModified();
    if (copy.open(QIODevice::ReadWrite)) copy.setFileTime(modified, QFileDevice::FileModificationTime);
}

}  // namespace

QString HomeTrashFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

TrashedFile KeepInTrash(const QString& path, const QString& trashFolder) {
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

void DropFromTrash(const TrashedFile& trashed) noexcept {
    ::unlink(Encoded(trashed.file).constData());
    ::unlink(Encoded(trashed.info).constData());
}

}  // namespace tolvane
