#include "core/settings/IniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "core/common/AtomicFile.h"
#include "core/common/NativeName.h"
#include "core/common/SystemReason.h"

namespace tolvane::settings {

namespace {

// A settings file is a few kilobytes; anything far larger is not one, and is neither read
// into memory nor replaced.
constexpr qint64 kMaxSettingsFileSize = 4 * 1024 * 1024;

struct FileContent {
    bool exists = false;
    bool readable = false;
    QString problem;  // why an existing file could not be read
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

FileContent ReadWholeFile(const QString& path) {
    FileContent content;
    struct stat status {};
    if (::stat(NativeName(path).constData(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            content.exists = true;
            content.problem = SystemReason(errno);
        }
        return content;
    }
    content.exists = true;
    content.mode = status.st_mode;
    content.owner = status.st_uid;
    content.group = status.st_gid;
    if (!S_ISREG(status.st_mode)) {
        content.problem = QStringLiteral("not an ordinary file");
        return content;
    }
    if (status.st_size > kMaxSettingsFileSize) {
        content.problem = QStringLiteral("too large for a settings file");
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.problem = file.errorString();
        return content;
    }
    // Bounded even when the file grows while we read it.
    content.bytes = file.read(kMaxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError || content.bytes.size() > kMaxSettingsFileSize) {
        content.problem =
            file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("too large for a settings file");
        content.bytes.clear();
        return content;
    }
    content.readable = true;
    return content;
}

// A file with no write permission at all counts as read-only even for a user (such as root)
// whom the system would let write it: the rename that replaces it would otherwise ignore
// the protection silently.
bool IsReadOnly(const QString& path, mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(NativeName(path).constData(), W_OK) != 0;
}

// Writes go through a symbolic link to its target, so the link stays a link.
QString WriteTarget(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

}  // namespace

SettingsWriteError::SettingsWriteError(const QString& path, const QString& reason)
    : Error(QStringLiteral("Unable to write to %1").arg(path)), path_(path), reason_(reason) {}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniDocument IniFile::snapshot() const {
    FileContent content = ReadWholeFile(path_);
    return content.readable ? IniDocument(std::move(content.bytes)) : IniDocument();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    return snapshot().readString(section, key, defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return snapshot().readBool(section, key, defaultValue);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return snapshot().readInteger(section, key, defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    writeValues({{section, key, value}});
}

void IniFile::writeValues(const QList<Value>& values) {
    const QString target = WriteTarget(path_);
    FileContent content = ReadWholeFile(target);
    if (content.exists && !content.readable)
        throw SettingsWriteError(path_, QStringLiteral("the existing file cannot be read (%1)").arg(content.problem));
    if (content.exists && IsReadOnly(target, content.mode))
        throw SettingsWriteError(path_, QStringLiteral("the file is read-only"));

    const QByteArray before = content.bytes;
    IniDocument document(std::move(content.bytes));
    try {
        for (const Value& value : values) document.setValue(value.section, value.key, value.text);
    } catch (const Error& error) {
        throw SettingsWriteError(path_, error.message());
    }
    if (content.exists && document.bytes() == before) return;  // already stored exactly so

    try {
        AtomicFile file(target);
        file.write(document.bytes().constData(), static_cast<size_t>(document.bytes().size()));
        if (content.exists) {
            // The new file takes the old one's permissions and, when we may (running as
            // root), its owner: a privileged run must not lock the user out of the file.
            if (::fchown(file.descriptor(), content.owner, content.group) != 0) {
                // Not permitted for an ordinary user, who owns the new file anyway.
            }
            ::fchmod(file.descriptor(), content.mode & 07777);
        }
        file.commit();
    } catch (const Error& error) {
        throw SettingsWriteError(path_, error.message());
    }
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, IniFlagText(value));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

}  // namespace tolvane::settings
