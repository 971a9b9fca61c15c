#pragma once
// The settings-file accessor. Every read reads the file as it is now and every write
// reaches the file at once, so any number of IniFile objects on one path (one per window)
// always see each other's latest writes. A write rewrites the whole file into a temporary
// beside it and renames that into place: the file is always either the old or the new
// complete text. A set of keys saved together (a window's Apply, a dialog's OK) is one
// write, so a refusal leaves none of them changed. Nothing creates the file except a write;
// reading a missing or unreadable file yields the defaults.

#include <QList>
#include <QString>

#include "core/common/Error.h"
#include "core/settings/IniDocument.h"

namespace tolvane::settings {

// A write the system refused. message() is "Unable to write to PATH" (what the user sees);
// reason() is the technical cause.
class SettingsWriteError : public Error {
public:
    SettingsWriteError(const QString& path, const QString& reason);
    const QString& path() const noexcept { return path_; }
    const QString& reason() const noexcept { return reason_; }

private:
    QString path_;
    QString reason_;
};

// How the file stores a yes or no: "1" or "0".
inline QString IniFlagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // The file's current content, read once (for a group of consistent reads). A missing,
    // unreadable or oversized file gives an empty document.
    IniDocument snapshot() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // One key and its text, for writing a set of keys at once.
    struct Value {
        QString section;
        QString key;
        QString text;
    };
    // Every value, in order, in one write: all reach the file before it returns, or none
    // does. Throws SettingsWriteError when the file or its folder refuses the write
    // (read-only, not a file, full disk, or an existing file that could not be read and
    // would otherwise be lost) or a value cannot be stored.
    void writeValues(const QList<Value>& values);

    // One key, as writeValues.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);    // "1" / "0"
    void writeInteger(const QString& section, const QString& key, int value);  // decimal

private:
    QString path_;
};

}  // namespace tolvane::settings
