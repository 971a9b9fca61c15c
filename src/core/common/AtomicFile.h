#pragma once
// Writing a file so that readers only ever see the old content or the complete new one:
// the bytes go to a temporary file in the target's folder, which replaces the target by a
// rename once everything is written. Without commit() the temporary is removed again.
//
// The bytes reach the storage device before the rename (sync(), or commit itself), so a
// power loss leaves the old file or the new one, never an empty one; the folder is synced
// after it, so the new name lasts too. A caller that writes many files syncs them in its
// workers, where the wait overlaps other work, and may sync each folder once at its end.
//
// Where the file system offers unnamed files (O_TMPFILE), the temporary has no name until
// commit() links it into the folder, so a killed process leaves nothing behind. Elsewhere it
// is named after the process (kTemporaryPrefix, the process id, a host tag), and the first
// AtomicFile of a later process in that folder removes the temporaries of processes that no
// longer exist.
//
// The process umask is never changed: a new file gets the mode an ordinary open() gives it
// (0666 less the umask), a replaced file keeps its mode, and its owner and group where the
// system permits.

#include <QString>
#include <cstdio>

namespace tolvane {

// Who syncs the folder after a file is put in place: the commit, or the caller later (with
// SyncFolder, once for many files).
enum class FolderSync { Now, ByCaller };

class AtomicFile {
public:
    // Creates the temporary beside `targetPath`; throws FileError when it cannot.
    explicit AtomicFile(const QString& targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const QString& targetPath() const { return target_; }
    // Buffered stream on the temporary; valid until commit() or destruction.
    std::FILE* stream() const { return stream_; }
    // Plain descriptor on the temporary (for libraries that want one).
    int descriptor() const;

    void write(const void* data, size_t size);
    // Flushes the written bytes and waits until they are on the storage device. Throws
    // FileError when that fails (the temporary is then gone). Nothing may be written after.
    void sync();
    // Syncs (unless sync() did), closes and renames the temporary onto the target, then
    // syncs the folder. Throws FileError when any step fails; the target is then untouched
    // and the temporary gone.
    void commit(FolderSync folderSync = FolderSync::Now);
    // As commit(), but never replaces anything: when something already exists at the target
    // (also when it appears while the file is written) nothing is placed and the result is
    // false; the temporary stays, for retarget() and another try, until destruction.
    bool commitWithoutReplacing(FolderSync folderSync = FolderSync::Now);
    // Another target in the same folder (the temporary lives there). Throws FileError for a
    // path in another folder.
    void retarget(const QString& targetPath);
    // Gives up: closes and removes the temporary. Called by the destructor when needed.
    void discard() noexcept;

    // Whether new AtomicFiles may use unnamed temporaries where the file system has them
    // (the default). Off, every temporary is named; lets a test see the named path on any
    // file system.
    static void allowUnnamedTemporaries(bool allowed);

private:
    void flushOrThrow();
    void syncOrThrow();
    void closeOrThrow();
    QString linkUnderUniqueName();

    QString target_;
    QString folder_;
    QString named_;  // the temporary's name; empty while it is an unnamed file
    std::FILE* stream_ = nullptr;
    bool synced_ = false;
};

// Makes the names last that were put in `folder`. A folder that cannot be synced (some
// network file systems) still has its files: nothing to report.
void SyncFolder(const QString& folder) noexcept;

// Writes `size` bytes as the whole new content of `path`, atomically.
void WriteFileAtomically(const QString& path, const void* data, size_t size);

// Prefix of every temporary that AtomicFile names; lets tests and listings recognise them.
inline constexpr const char* kTemporaryPrefix = ".tolvane-tmp-";

}  // namespace tolvane
