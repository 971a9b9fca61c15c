#include "core/batch/RunJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/batch/RenameByPattern.h"
#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/common/SystemReason.h"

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
        object.insert("trashSize", QString::number(entry.keptStamp.size));
        object.insert("trashModifiedNs", QString::number(entry.keptStamp.modifiedNs));
        object.insert("trashInode", QString::number(entry.keptStamp.inode));
        if (!entry.keptHash.isEmpty()) object.insert("trashSha256", QString::fromLatin1(entry.keptHash.toHex()));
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
    bool known = false;
    entry.keptStamp.size = object.value("trashSize").toString().toLongLong(&known);
    if (!known) entry.keptStamp.size = -1;
    entry.keptStamp.modifiedNs = object.value("trashModifiedNs").toString().toLongLong();
    entry.keptStamp.inode = object.value("trashInode").toString().toULongLong();
    entry.keptHash = QByteArray::fromHex(object.value("trashSha256").toString().toLatin1());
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

// A journal is read through a descriptor that undo holds locked; never through a link.
QByteArray ReadAll(int fd, const QString& path) {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) throw FileError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw FileError(path, file.errorString());
    return bytes;
}

ReadJournal ParseJournal(const QByteArray& bytes, const QString& path) {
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

// An open journal file; `locked` when this process holds its lock.
class OpenJournal {
public:
    explicit OpenJournal(const QString& path)
        : fd_(::open(NativeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {}
    ~OpenJournal() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenJournal(const OpenJournal&) = delete;
    OpenJournal& operator=(const OpenJournal&) = delete;
    int fd() const { return fd_; }
    int error() const { return error_; }  // why it could not be opened
    // Takes the lock without waiting; false while a run (or another undo) holds it.
    bool lock() const { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    // Whether `path` still names the file opened (an undo rewrites a journal under a new
    // file, and a run names its journal once it holds it).
    bool stillAt(const QString& path) const {
        struct stat opened {
        }, now{};
        return ::fstat(fd_, &opened) == 0 && ::lstat(NativeName(path).constData(), &now) == 0 &&
               opened.st_ino == now.st_ino && opened.st_dev == now.st_dev;
    }

private:
    int fd_;
    int error_;
};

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

// A journal is begun under a passing name that its run holds locked until the name is
// final, a moment later. One that is old and unlocked was left by a run killed in between.
void DropAbandonedBeginnings(const QString& folder) {
    constexpr qint64 kSurelyAbandonedSeconds = 60;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kSurelyAbandonedSeconds);
    for (const QString& name : FolderEntries(folder, true)) {
        if (!name.endsWith(QLatin1String(".json.part"))) continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (LastModified(path) > before) continue;
        const int fd = OpenPath(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveFile(path);
        ::close(fd);
    }
}

void DropOldJournals(const QString& folder) {
    const QStringList journals = JournalsOldestFirst(folder);
    for (qsizetype i = 0; i + kKeptJournals < journals.size(); ++i)
        QFile::remove(folder + QLatin1Char('/') + journals[i]);
    DropAbandonedBeginnings(folder);
}

UndoStep Refuse(const JournalEntry& entry, const QString& reason) {
    return {UndoStep::Outcome::Refused, entry.path, reason};
}

// Small files are told apart by their bytes too; a larger one by its stamp alone, which
// keeps the keep of a big file cheap.
constexpr qint64 kLargestHashedFile = 16 * 1024 * 1024;

QByteArray ContentHash(const QString& path, qint64 size) {
    if (size < 0 || size > kLargestHashedFile) return {};
    const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    QFile file;
    QByteArray hash;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        QCryptographicHash sha(QCryptographicHash::Sha256);
        if (sha.addData(&file)) hash = sha.result();
    }
    ::close(fd);
    return hash;
}

// The original path an info file records (empty when it is not one, or a link).
QString InfoPath(const QString& infoFile) {
    const int fd = ::open(NativeName(infoFile).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    QFile file;
    QByteArray bytes;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) bytes = file.read(64 * 1024);
    ::close(fd);
    for (const QByteArray& line : bytes.split('\n'))
        if (line.startsWith("Path=")) return NameFromNative(QByteArray::fromPercentEncoding(line.mid(5)));
    return {};
}

// Whether the keep named by a journal entry is the very file the run kept: inside the
// user's Trash, with the identity recorded then and an info file naming the replaced path.
QString KeptFileProblem(const JournalEntry& entry, const QString& trashFolder) {
    if (!IsKeepInTrash(entry.kept, trashFolder))
        return QStringLiteral("the journal names a kept file outside the Trash (%1)").arg(entry.kept.file);
    if (entry.keptStamp.size < 0) return QStringLiteral("the journal does not say which file was kept in the Trash");
    const FileStamp now = StampOf(entry.kept.file);
    if (now.size < 0) return QStringLiteral("the file it replaced is no longer in the Trash");
    if (!(now == entry.keptStamp) ||
        (!entry.keptHash.isEmpty() && ContentHash(entry.kept.file, now.size) != entry.keptHash) ||
        InfoPath(entry.kept.info) != entry.path)
        return QStringLiteral("%1 in the Trash is not the file it replaced").arg(entry.kept.file);
    return {};
}

bool SameFolder(const QString& a, const QString& b) { return FolderOf(a) == FolderOf(b); }

UndoStep UndoEntry(const JournalEntry& entry, const QString& trashFolder) {
    const FileStamp now = StampOf(entry.path);
    if (now.size < 0) return Refuse(entry, QStringLiteral("it is no longer there"));
    if (!(now == entry.stamp)) return Refuse(entry, QStringLiteral("it has changed since the run"));
    try {
        switch (entry.kind) {
            case Kind::Created:
                if (!RemoveFile(entry.path)) return Refuse(entry, QStringLiteral("it cannot be removed"));
                return {UndoStep::Outcome::Removed, entry.path, QString()};
            case Kind::Replaced:
                if (entry.kept.file.isEmpty())
                    return Refuse(entry, QStringLiteral("the file it replaced was not kept in the Trash"));
                if (const QString problem = KeptFileProblem(entry, trashFolder); !problem.isEmpty())
                    return Refuse(entry, problem);
                RestoreFromTrash(entry.kept, entry.path);
                return {UndoStep::Outcome::Restored, entry.path, QString()};
            case Kind::Renamed:
                if (!SameFolder(entry.path, entry.renamedFrom))
                    return Refuse(entry,
                                  QStringLiteral("the journal names another folder (%1)").arg(entry.renamedFrom));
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

}  // namespace

QString DefaultJournalFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tolvane/journals");
}

FileStamp StampOf(const QString& path) {
    struct stat info {};
    if (::lstat(NativeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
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

void RunJournal::beforeWrite(const QString& target, bool replaces) {
    pendingEntry_ = JournalEntry{};
    pendingEntry_.path = AbsolutePath(target);
    struct stat info {};
    if (replaces && ::lstat(NativeName(target).constData(), &info) == 0) {
        pendingEntry_.kind = Kind::Replaced;
        if (keepReplaced_ && S_ISREG(info.st_mode)) {
            pendingEntry_.kept = KeepInTrash(target, trash_);
            pendingEntry_.keptStamp = StampOf(pendingEntry_.kept.file);
            pendingEntry_.keptHash = ContentHash(pendingEntry_.kept.file, pendingEntry_.keptStamp.size);
        }
    }
    pending_ = true;
}

void RunJournal::written(const QString& target) {
    if (!pending_ || pendingEntry_.path != AbsolutePath(target)) return;
    pending_ = false;
    pendingEntry_.stamp = StampOf(target);
    record(pendingEntry_);
}

void RunJournal::writeFailed(const QString& target) noexcept {
    if (!pending_ || pendingEntry_.path != AbsolutePath(target)) return;
    pending_ = false;
    if (!pendingEntry_.kept.file.isEmpty()) DropFromTrash(pendingEntry_.kept);
}

void RunJournal::renamed(const QString& from, const QString& to) {
    JournalEntry entry;
    entry.kind = Kind::Renamed;
    entry.path = AbsolutePath(to);
    entry.renamedFrom = AbsolutePath(from);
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
        // Locked and given its first line under a passing name, so that no undo ever finds it
        // empty or unlocked; a file that cannot take the line is not left behind.
        const QByteArray passing = NativeName(file_ + QStringLiteral(".part"));
        descriptor_ = ::open(passing.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0) return false;
        const QByteArray header = HeaderLine(command_);
        if (::flock(descriptor_, LOCK_EX) != 0 ||
            ::pwrite(descriptor_, header.constData(), static_cast<size_t>(header.size()), 0) != header.size() ||
            ::rename(passing.constData(), NativeName(file_).constData()) != 0) {
            ::unlink(passing.constData());
            closeFile();
            file_.clear();
            return false;
        }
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
    // The whole journal replaces the one the run wrote while its lock is still held.
    const struct Closer {
        RunJournal* journal;
        ~Closer() { journal->closeFile(); }
    } closer{this};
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
    for (qsizetype i = journals.size() - 1; i >= 0; --i) {
        const QString path = journalFolder + QLatin1Char('/') + journals[i];
        const OpenJournal file(path);
        try {
            if (file.fd() < 0) continue;
            const QString command = ParseJournal(ReadAll(file.fd(), path), path).command;
            return command.isEmpty() ? QStringLiteral("run") : command;
        } catch (const Error&) {
            // Passed over here; undo moves it aside and says so.
        }
    }
    return QString();
}

namespace {

// Moves an unreadable journal out of the list of runs and tells it.
void SetAside(const QString& path, const QString& reason, UndoReport& report) {
    const QString aside = path + QStringLiteral(".damaged");
    const bool moved = ::rename(NativeName(path).constData(), NativeName(aside).constData()) == 0;
    report.notes << (moved ? QStringLiteral("the run journal %1 cannot be read (%2); it was moved aside as %3")
                                 .arg(path, reason, aside)
                           : QStringLiteral("the run journal %1 cannot be read (%2)").arg(path, reason));
}

void TakeBack(const QString& path, const ReadJournal& journal, const QString& trashFolder, UndoReport& report) {
    report.found = true;
    report.command = journal.command;
    std::vector<JournalEntry> left;
    for (qsizetype i = journal.entries.size() - 1; i >= 0; --i) {
        const JournalEntry entry = FromJson(journal.entries[i].toObject());
        report.steps.push_back(UndoEntry(entry, trashFolder));
        if (report.steps.back().outcome == UndoStep::Outcome::Refused) left.insert(left.begin(), entry);
    }
    if (left.empty()) {
        QFile::remove(path);
    } else {
        const QByteArray bytes = JournalBytes(report.command, left);
        WriteFileAtomically(path, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
}

}  // namespace

UndoReport UndoLastRun(const QString& journalFolder, const QString& trashFolder) {
    UndoReport report;
    QStringList journals = JournalsOldestFirst(journalFolder);
    // Each look again follows a change made by another process; a bounded number of them.
    for (int looks = 0; looks < 1000 && !journals.isEmpty(); ++looks) {
        const QString path = journalFolder + QLatin1Char('/') + journals.last();
        const OpenJournal file(path);
        if (file.fd() < 0 && file.error() == ENOENT) {  // removed meanwhile: look again
            journals = JournalsOldestFirst(journalFolder);
            continue;
        }
        if (file.fd() < 0) {
            SetAside(path, SystemReason(file.error()), report);
            journals.removeLast();
            continue;
        }
        if (!file.lock())
            throw FileError(path, QStringLiteral("its run is still going (or being undone): undo it once it is over"));
        if (!file.stillAt(path)) {  // rewritten or removed meanwhile: look again
            journals = JournalsOldestFirst(journalFolder);
            continue;
        }
        ReadJournal journal;
        try {
            journal = ParseJournal(ReadAll(file.fd(), path), path);
        } catch (const Error& e) {
            SetAside(path, e.message(), report);
            journals.removeLast();
            continue;
        }
        TakeBack(path, journal, trashFolder, report);
        break;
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
