#pragma once
// What a run did to the file system, kept so the run can be taken back: the files it
// created, the files it replaced (a second name for each old file goes to the desktop Trash
// first, when the run keeps replaced files there) and the files it renamed. One journal per
// run, as a JSON file in the user's data folder ($XDG_DATA_HOME/tolvane/journals); the last
// kKeptJournals are kept.
//
// The engine and the rename run record into the plan's journal on the thread that calls
// them. Each entry reaches the journal file as it is recorded, before the next file is put
// in place, so a run that dies half way can still be taken back: the file is created with
// the first entry and every later entry is one write over its closing bracket, so it is a
// whole JSON document after each entry (and a torn last write loses that entry alone).
// The caller calls save() when the run is over. A window builds one per run with
// keepReplacedInTrash from its "Keep replaced files in the Trash" option (on by default
// there; the command line keeps them only with --trash), sets RunPlan::journal (or
// RenamePlan::journal) and calls save() after RunBatch returns. "Undo last run" and the
// command line's undo call UndoLastRun and show its steps.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/common/Trash.h"

namespace tolvane::batch {

inline constexpr int kKeptJournals = 20;

// $XDG_DATA_HOME/tolvane/journals.
QString DefaultJournalFolder();

// What identifies a file as the run left it (or as the run kept it in the Trash); a file
// that no longer matches changed since, or is another file.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at `path`, never following a symbolic link; size -1 when
// there is none (nothing, a link, a folder, ...).
FileStamp StampOf(const QString& path);

struct JournalEntry {
    enum class Kind { Created, Replaced, Renamed };
    Kind kind = Kind::Created;
    QString path;         // the file the run left (created, replaced or the new name)
    QString renamedFrom;  // Renamed: the old name
    FileStamp stamp;      // of `path` as the run left it
    TrashedFile kept;     // Replaced: the old file in the Trash; empty when it was not kept
    FileStamp keptStamp;  // of kept.file when it was kept; size -1 when unknown
    QByteArray keptHash;  // its content's SHA-256 when it was small enough to read at once
};

class RunJournal {
public:
    RunJournal(QString command, bool keepReplacedInTrash, QString journalFolder = DefaultJournalFolder(),
               QString trashFolder = HomeTrashFolder());
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Just before a written file is put at `target`. `replaces`: it is put there by
    // replacing what is there (else only when the name is free); with the Trash on, a file
    // it replaces is kept there first, its identity recorded. Throws FileError when the
    // keep cannot be made (the file is then not written).
    void beforeWrite(const QString& target, bool replaces = true);
    // The file is in place.
    void written(const QString& target);
    // Putting it in place failed: the keep made for it is dropped.
    void writeFailed(const QString& target) noexcept;
    void renamed(const QString& from, const QString& to);

    const std::vector<JournalEntry>& entries() const { return entries_; }
    // The journal file is created under a passing name, locked, and named once its first
    // line is in it; the lock is held until save() (or destruction), so an undo never takes
    // back a run that is still going.
    // The run is over: closes the journal file (writing it whole when an entry could not be
    // added as the run went) and drops the oldest journals beyond kKeptJournals. Nothing is
    // written for a run that changed nothing. Throws FileError when it cannot be written.
    void save();

private:
    void record(const JournalEntry& entry);
    // Adds `entry` to the journal file, creating it first; false when that failed.
    bool append(const JournalEntry& entry);
    void closeFile() noexcept;

    QString command_;
    bool keepReplaced_;
    QString folder_;
    QString trash_;
    std::vector<JournalEntry> entries_;
    QString file_;               // this run's journal, once it has an entry
    int descriptor_ = -1;        // open on file_ while the run goes
    qint64 tail_ = 0;            // where the closing bracket of file_ begins
    bool appendFailed_ = false;  // file_ misses entries: save() writes it whole
    bool pending_ = false;       // between beforeWrite and written/writeFailed
    JournalEntry pendingEntry_;
};

// One file of an undo: what was done, or why it was refused.
struct UndoStep {
    enum class Outcome { Removed, Restored, RenamedBack, Refused };
    Outcome outcome = Outcome::Refused;
    QString path;
    QString detail;  // RenamedBack: the name restored; Refused: the reason
};

struct UndoReport {
    bool found = false;  // there was a run to take back
    QString command;     // the command of that run
    std::vector<UndoStep> steps;
    QStringList notes;  // journals that could not be read: each was moved aside (one line each)
    int refused() const;
};

// The command of the run UndoLastRun would take back; empty when there is none. Journals
// that cannot be read are passed over.
QString LastRunToUndo(const QString& journalFolder = DefaultJournalFolder());

// Takes the last run of `journalFolder` back, latest change first: removes what it created,
// puts back what it replaced (from the Trash under `trashFolder`, and only the very file
// kept there) and renames back what it renamed; a file that changed since the run is left
// alone and reported. The journal then keeps only the refused entries, so a later undo can
// try them again, and is removed when none is left. A journal that cannot be read (empty,
// cut off at its start, not a journal) is moved aside as NAME.damaged and told in the
// report's notes, and the run before it is taken back. Throws FileError when the last run
// is still going (its journal is locked).
UndoReport UndoLastRun(const QString& journalFolder = DefaultJournalFolder(),
                       const QString& trashFolder = HomeTrashFolder());

// "Removed", "Restored", "Renamed-back" or "Refused".
QString UndoOutcomeText(UndoStep::Outcome outcome);

}  // namespace tolvane::batch
