/*
 * Keeps each preset as NAME.ini in PresetsFolder and offers listing, loading, saving, renaming,
 * deleting, importing and exporting. Each entry point that takes a name checks it with
 * PresetNameRefusal before building a path, and those that need a stored preset then check
 * PresetExists. Reading goes through ReadPresetFile, which caps the size and checks the preset
 * marker. Writing goes through WriteInto, which creates the folder and writes through AtomicFile,
 * replacing the target or, for an import, refusing to. Rename and delete call SyncFolder on the
 * presets folder after changing it.
 */
#include "core/settings/PresetStore.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"

namespace tolvane::settings {

namespace {

const QString kExtension = QStringLiteral(".ini");
// A preset file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxPresetFileSize = 256 * 1024;
// Counted in QString units by name.size().
constexpr int kMaxNameLength = 100;

// Joins without any check, so callers pass only names that PresetNameRefusal accepts;
// PresetsFolder already ends in '/'.
QString PathOf(const QString& name) { return PresetsFolder() + name + kExtension; }

void RefuseBadName(const QString& name) {
    if (const std::optional<QString> refusal = PresetNameRefusal(name)) throw Error(*refusal);
}

void RefuseMissing(const QString& name) {
    if (!PresetExists(name)) throw Error(QStringLiteral("There is no preset called \"%1\".").arg(name));
}

// The bytes of a preset file, refused (naming the file) when it cannot be read or is not one.
QByteArray ReadPresetFile(const QString& path) {
    QFile file(path);
    // The isFile test gives a missing path or a folder the same "Unable to read" message as a
    // failed open.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Unable to read %1").arg(path));
    // The size is checked before reading, and the read itself is capped one byte past the limit,
    // so the amount read stays bounded.
    if (file.size() > kMaxPresetFileSize) throw Error(QStringLiteral("%1 is not a preset.").arg(path));
    const QByteArray bytes = file.read(kMaxPresetFileSize + 1);
    // The bytes are parsed here only to find the marker and are returned unparsed, so an export
    // can copy them unchanged.
    if (!IsPresetDocument(IniDocument(bytes))) throw Error(QStringLiteral("%1 is not a preset.").arg(path));
    return bytes;
}

enum class Existing { Replace, Keep };

// False when `existing` is Keep and something is at `path` already.
bool WriteInto(const QString& path, const QByteArray& bytes, Existing existing = Existing::Replace) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) throw Error(QStringLiteral("Unable to write to %1").arg(path));
    try {
        AtomicFile out(path);
        out.write(bytes.constData(), static_cast<size_t>(bytes.size()));
        // With Keep, the result of commitWithoutReplacing is returned, and false means the target
        // was already taken.
        if (existing == Existing::Keep) return out.commitWithoutReplacing();
        out.commit();
        return true;
    } catch (const Error&) {
        // Any Error from AtomicFile is replaced by one that names the path; the original message
        // is dropped.
        throw Error(QStringLiteral("Unable to write to %1").arg(path));
    }
}

}  // namespace

QString PresetsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tolvane/presets/");
}

std::optional<QString> PresetNameRefusal(const QString& name) {
    const auto refused = [&](const QString& why) {
        return QStringLiteral("\"%1\" cannot name a preset: %2.").arg(name, why);
    };
    // This check runs first, so a name made only of spaces gets "needs a name" rather than the
    // leading-space refusal.
    if (name.trimmed().isEmpty()) return QStringLiteral("A preset needs a name.");
    if (name != name.trimmed()) return refused(QStringLiteral("it may not begin or end with a space"));
    if (name.size() > kMaxNameLength)
        return refused(QStringLiteral("it is longer than %1 characters").arg(kMaxNameLength));
    // A leading dot also refuses "." and "..", so a name never points at the folder itself or at
    // its parent.
    if (name.startsWith(QLatin1Char('.'))) return refused(QStringLiteral("it may not begin with a dot"));
    if (name.endsWith(QLatin1Char('.'))) return refused(QStringLiteral("it may not end with a dot"));
    // The characters some file system refuses in a name, and every control character.
    const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Checks every character. "a/b" and "..\x" are refused here, so a name can never leave the
    // presets folder.
    for (const QChar c : name)
        if (forbidden.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return refused(QStringLiteral("it may not hold the characters / \\ : * ? \" < > | or control characters"));
    return std::nullopt;
}

QStringList PresetNames() {
    QStringList names;
    const QDir folder(PresetsFolder());
    for (const QFileInfo& entry : folder.entryInfoList({QStringLiteral("*") + kExtension}, QDir::Files)) {
        const QString name = entry.fileName().chopped(kExtension.size());
        // A file whose stem would be refused, such as ".hidden.ini", is left out, so every listed
        // name can be passed to the other routines.
        if (!PresetNameRefusal(name)) names << name;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // QCollator orders by the current locale with case ignored, so "apple" sorts before "Banana".
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator(a, b); });
    return names;
}

// A bad name yields false instead of an exception.
bool PresetExists(const QString& name) { return !PresetNameRefusal(name) && QFileInfo(PathOf(name)).isFile(); }

Preset LoadPreset(const QString& name) {
    RefuseBadName(name);
    RefuseMissing(name);
    // Checks run in order: the name first, then existence, then the file's content.
    return ReadPreset(IniDocument(ReadPresetFile(PathOf(name))));
}

void SavePreset(const QString& name, const Preset& preset) {
    RefuseBadName(name);
    WriteInto(PathOf(name), PresetFileBytes(preset));
}

void RenamePreset(const QString& from, const QString& to) {
    RefuseBadName(from);
    RefuseBadName(to);
    RefuseMissing(from);
    // Renaming a preset to its own name, once both checks have passed, changes nothing on disk.
    if (from == to) return;
    if (QFileInfo::exists(PathOf(to))) throw Error(QStringLiteral("A preset called \"%1\" exists already.").arg(to));
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(PathOf(from), PathOf(to)))
        throw Error(QStringLiteral("Unable to rename the preset \"%1\" to \"%2\".").arg(from, to));
    SyncFolder(PresetsFolder());
}

void DeletePreset(const QString& name) {
    RefuseBadName(name);
    RefuseMissing(name);
    if (!QFile::remove(PathOf(name))) throw Error(QStringLiteral("Unable to delete the preset \"%1\".").arg(name));
    SyncFolder(PresetsFolder());
}

void ExportPreset(const QString& name, const QString& file) {
    RefuseBadName(name);
    RefuseMissing(name);
    // Copies the stored bytes unchanged after validating them, so keys this version does not know
    // are exported too; an existing file at `file` is replaced.
    WriteInto(file, ReadPresetFile(PathOf(name)));
}

QString PresetNameFromFile(const QString& file) {
    QString name = QFileInfo(file).fileName();
    // The extension is matched case-insensitively: "Trip.INI" gives "Trip", while "trip.txt" stays
    // "trip.txt" and is then judged as a name.
    if (name.endsWith(kExtension, Qt::CaseInsensitive)) name.chop(kExtension.size());
    return name;
}

QString ImportPreset(const QString& file, const QString& name) {
    // Kept as written: a file from a newer version keeps the keys this one does not know.
    const QByteArray bytes = ReadPresetFile(file);
    // The file is read and validated before the name is checked, so a file that is not a preset is
    // refused first, whatever name was asked for.
    const QString target = name.isEmpty() ? PresetNameFromFile(file) : name;
    RefuseBadName(target);
    // Keep makes the no-replace check part of the atomic commit, so an import never overwrites a
    // preset, even one created just before it.
    if (!WriteInto(PathOf(target), bytes, Existing::Keep))
        throw Error(QStringLiteral("A preset called \"%1\" exists already.").arg(target));
    return target;
}

}  // namespace tolvane::settings
