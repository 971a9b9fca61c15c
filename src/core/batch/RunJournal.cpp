#include "core/batch/RunJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

#include "core/batch/RenameByPattern.h"
#include "core/common/AtomicFile.h"
#include "core/common/Error.h"

namespace tolvane::batch {

namespace {

using Kind = JournalEntry::Kind;

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Created:
            return "created";
        case Kind::Replaced:
            return "replaced";
        case Kind::Renamed:
            return "renamed";
    }
    return "created";
}

// 64-bit values as text: JSON numbers are doubles and would round nanoseconds.
QJsonObject ToJson(const JournalEntry& entry) {
    QJsonObject object{{"kind", KindName(entry.kind)},
                       {"path", entry.path},
                       {"size", QString::number(entry.stamp.size)},
                       {"modifiedNs", QString::number(entry.stamp.modifiedNs)},
                       {"inode", QString::number(entry.stamp.inode)}};
    if (entry.kind == Kind::Renamed) object.insert("from", entry.renamedFrom);
    if (!entry.kept.file.isEmpty()) {
        object.insert("trashFile", entry.kept.file);
        object.insert("trashInfo", entry.kept.info);
    }
    return object;
}

JournalEntry FromJson(const QJsonObject& object) {
    JournalEntry entry;
    const QString kind = object.value("kind").toString();
    entry.kind = kind == QLatin1String("replaced")  ? Kind::Replaced
                 : kind == QLatin1String("renamed") ? Kind::Renamed
                                                    : Kind::Created;
    entry.path = object.value("path").toString();
    entry.renamedFrom = object.value("from").toString();
    entry.stamp.size = object.value("size").toString().toLongLong();
    entry.stamp.modifiedNs = object.value("modifiedNs").toString().toLongLong();
    entry.stamp.inode = object.value("inode").toString().toULongLong();
    entry.kept = {object.value("trashFile").toString(), object.value("trashInfo").toString()};
    return entry;
}

// The layout of a journal file: the command on the first line, one entry a line, the
// closing bracket on the last. It is one JSON document; an entry is added by writing
// ",\n" (except before the first), the entry and a new closing line over the old one.
QByteArray HeaderLine(const QString& command) {
    const QByteArray quoted = QJsonDocument(QJsonArray{command}).toJson(QJsonDocument::Compact);
    return "{\"command\":" + quoted.mid(1, quoted.size() - 2) + ",\"entries\":[";
}
const QByteArray kClosingLine = QByteArrayLiteral("\n]}\n");

QByteArray EntryLine(const JournalEntry& entry) {
    return "\n" + QJsonDocument(ToJson(entry)).toJson(QJsonDocument::Compact);
}

QByteArray JournalBytes(const QString& command, const std::vector<JournalEntry>& entries) {
    QByteArray bytes = HeaderLine(command);
    for (size_t i = 0; i < entries.size(); ++i) bytes += (i > 0 ? "," : "") + EntryLine(entries[i]);
    return bytes + kClosingLine;
}

struct ReadJournal {
    QString command;
    QJsonArray entries;
};

// A journal whose last write was cut short (the process died in it) is read up to its last
// whole entry; anything else that does not parse is damaged.
bool ReadCutShort(const QByteArray& bytes, ReadJournal& journal) {
    const QList<QByteArray> lines = bytes.split('\n');
    const QJsonDocument header = QJsonDocument::fromJson(lines.first() + "]}");
    if (!header.isObject() || !header.object().value("command").isString()) return false;
    journal.command = header.object().value("command").toString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith(',')) line.chop(1);
        const QJsonDocument entry = QJsonDocument::fromJson(line);
        if (!entry.isObject()) break;
        journal.entries.append(entry.object());
    }
    return true;
}

ReadJournal ReadJournalFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FileError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    ReadJournal journal;
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        journal.command = document.object().value("command").toString();
        journal.entries = document.object().value("entries").toArray();
    } else if (!ReadCutShort(bytes, journal)) {
        throw FileError(path, QStringLiteral("the run journal is damaged (%1)").arg(error.errorString()));
    }
    return journal;
}

// Journal names sort in the order the runs began to change files (a journal is named when
// its first entry is written).
QString NewJournalName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2-%3.json")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")))
        .arg(::getpid(), 10, 10, QLatin1Char('0'))
        .arg(counter++, 4, 10, QLatin1Char('0'));
}

QStringList JournalsOldestFirst(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

void DropOldJournals(const QString& folder) {
    const QStringList journals = JournalsOldestFirst(folder);
    for (qsizetype i = 0; i + kKeptJournals < journals.size(); ++i)
        QFile::remove(folder + QLatin1Char('/') + journals[i]);
}

UndoStep Refuse(const JournalEntry& entry, const QString& reason) {
    return {UndoStep::Outcome::Refused, entry.path, reason};
}

UndoStep UndoEntry(const JournalEntry& entry) {
    const FileStamp now = StampOf(entry.path);
    if (now.size < 0) return Refuse(entry, QStringLiteral("it is no longer there"));
    if (!(now == entry.stamp)) return Refuse(entry, QStringLiteral("it has changed since the run"));
    try {
        switch (entry.kind) {
            case Kind::Created:
                if (!QFile::remove(entry.path)) return Refuse(entry, QStringLiteral("it cannot be removed"));
                return {UndoStep::Outcome::Removed, entry.path, QString()};
            case Kind::Replaced:
                if (entry.kept.file.isEmpty())
                    return Refuse(entry, QStringLiteral("the file it replaced was not kept in the Trash"));
                if (!QFileInfo::exists(entry.kept.file))
                    return Refuse(entry, QStringLiteral("the file it replaced is no longer in the Trash"));
                RestoreFromTrash(entry.kept, entry.path);
                return {UndoStep::Outcome::Restored, entry.path, QString()};
            case Kind::Renamed:
                if (!RenameWithoutReplacing(entry.path, entry.renamedFrom))
                    return Refuse(entry, QStringLiteral("%1 exists again").arg(entry.renamedFrom));
                return {UndoStep::Outcome::RenamedBack, entry.path, entry.renamedFrom};
        }
    } catch (const Error& e) {
        return Refuse(entry, e.message());
    }
    return Refuse(entry, QString());
}

// Paths are kept absolute: undo may run from another working folder.
QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

QString DefaultJournalFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tolvane/journals");
}

FileStamp StampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return {static_cast<qint64>(info.st_size),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<quint64>(info.st_ino)};
}

RunJournal::RunJournal(QString command, bool keepReplacedInTrash, QString journalFolder, QString trashFolder)
    : command_(std::move(command)),
      keepReplaced_(keepReplacedInTrash),
      folder_(std::move(journalFolder)),
      trash_(std::move(trashFolder)) {}

RunJournal::~RunJournal() { closeFile(); }

void RunJournal::beforeWrite(const QString& target) {
    pendingEntry_ = JournalEntry{};
    pendingEntry_.path = Absolute(target);
    if (QFileInfo::exists(target)) {
        pendingEntry_.kind = Kind::Replaced;
        if (keepReplaced_) pendingEntry_.kept = KeepInTrash(target, trash_);
    }
    pending_ = true;
}

void RunJournal::written(const QString& target) {
    if (!pending_ || pendingEntry_.path != Absolute(target)) return;
    pending_ = false;
    pendingEntry_.stamp = StampOf(target);
    record(pendingEntry_);
}

void RunJournal::writeFailed(const QString& target) noexcept {
    if (!pending_ || pendingEntry_.path != Absolute(target)) return;
    pending_ = false;
    if (!pendingEntry_.kept.file.isEmpty()) DropFromTrash(pendingEntry_.kept);
}

void RunJournal::renamed(const QString& from, const QString& to) {
    JournalEntry entry;
    entry.kind = Kind::Renamed;
    entry.path = Absolute(to);
    entry.renamedFrom = Absolute(from);
    entry.stamp = StampOf(to);
    record(entry);
}

// A journal that cannot be written as the run goes does not stop the run: the entries stay
// here, and save() tries once more and reports.
void RunJournal::record(const JournalEntry& entry) {
    entries_.push_back(entry);
    if (!appendFailed_ && !append(entry)) {
        appendFailed_ = true;
        closeFile();
    }
}

bool RunJournal::append(const JournalEntry& entry) {
    if (descriptor_ < 0) {
        if (!QDir().mkpath(folder_)) return false;
        file_ = folder_ + QLatin1Char('/') + NewJournalName();
        descriptor_ = ::open(QFile::encodeName(file_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0) return false;
        tail_ = 0;
        const QByteArray header = HeaderLine(command_);
        if (::pwrite(descriptor_, header.constData(), static_cast<size_t>(header.size()), 0) != header.size())
            return false;
        tail_ = header.size();
    }
    // One write: the entry and the closing line after it land together or not at all.
    const QByteArray line = (entries_.size() > 1 ? "," : "") + EntryLine(entry);
    const QByteArray bytes = line + kClosingLine;
    if (::pwrite(descriptor_, bytes.constData(), static_cast<size_t>(bytes.size()), tail_) != bytes.size())
        return false;
    tail_ += line.size();
    return true;
}

void RunJournal::closeFile() noexcept {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

void RunJournal::save() {
    if (entries_.empty()) return;
    closeFile();
    if (appendFailed_) {
        if (!QDir().mkpath(folder_))
            throw FileError(folder_, QStringLiteral("cannot create the folder of the run journals"));
        if (file_.isEmpty()) file_ = folder_ + QLatin1Char('/') + NewJournalName();
        const QByteArray bytes = JournalBytes(command_, entries_);
        WriteFileAtomically(file_, bytes.constData(), static_cast<size_t>(bytes.size()));
        appendFailed_ = false;
    }
    DropOldJournals(folder_);
}

int UndoReport::refused() const {
    return static_cast<int>(std::count_if(
        steps.begin(), steps.end(), [](const UndoStep& step) { return step.outcome == UndoStep::Outcome::Refused; }));
}

QString LastRunToUndo(const QString& journalFolder) {
    const QStringList journals = JournalsOldestFirst(journalFolder);
    if (journals.isEmpty()) return QString();
    const QString command = ReadJournalFile(journalFolder + QLatin1Char('/') + journals.last()).command;
    return command.isEmpty() ? QStringLiteral("run") : command;
}

UndoReport UndoLastRun(const QString& journalFolder) {
    UndoReport report;
    const QStringList journals = JournalsOldestFirst(journalFolder);
    if (journals.isEmpty()) return report;
    const QString path = journalFolder + QLatin1Char('/') + journals.last();
    const ReadJournal journal = ReadJournalFile(path);
    report.found = true;
    report.command = journal.command;
    std::vector<JournalEntry> left;
    for (qsizetype i = journal.entries.size() - 1; i >= 0; --i) {
        const JournalEntry entry = FromJson(journal.entries[i].toObject());
        report.steps.push_back(UndoEntry(entry));
        if (report.steps.back().outcome == UndoStep::Outcome::Refused) left.insert(left.begin(), entry);
    }
    if (left.empty()) {
        QFile::remove(path);
    } else {
        const QByteArray bytes = JournalBytes(report.command, left);
        WriteFileAtomically(path, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return report;
}

QString UndoOutcomeText(UndoStep::Outcome outcome) {
    switch (outcome) {
        case UndoStep::Outcome::Removed:
            return QStringLiteral("Removed");
        case UndoStep::Outcome::Restored:
            return QStringLiteral("Restored");
        case UndoStep::Outcome::RenamedBack:
            return QStringLiteral("Renamed-back");
        case UndoStep::Outcome::Refused:
            return QStringLiteral("Refused");
    }
    return QString();
}

}  // namespace tolvane::batch
