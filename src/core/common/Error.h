#pragma once
// The one exception family of Tolvane's core. Every error carries a message fit to show a
// user (naming the file it concerns); windows and the CLI catch Error at their edge.

#include <QString>
#include <stdexcept>

namespace tolvane {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A file could not be read, decoded, created or written. The message names the file.
class FileError : public Error {
public:
    FileError(const QString& path, const QString& reason)
        : Error(QStringLiteral("%1: %2").arg(path, reason)), path_(path), reason_(reason) {}
    const QString& path() const noexcept { return path_; }
    const QString& reason() const noexcept { return reason_; }

private:
    QString path_;
    QString reason_;
};

}  // namespace tolvane
