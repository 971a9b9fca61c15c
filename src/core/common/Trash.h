#pragma once
// The desktop's Trash, laid out the freedesktop.org way in the user's
// data folder (Trash/files and Trash/info, one .trashinfo file per trashed file with its
// original path and the date), so the file manager lists what we put there and can restore
// it.

#include <QString>

namespace tolvane {

struct TrashedFile {
    QString file;  // Trash/files/NAME
    QString info;  // Trash/info/NAME.trashinfo
};

// $XDG_DATA_HOME/Trash (by default ~/.local/share/Trash).
QString HomeTrashFolder();

// Puts the present content of `path` into the Trash under `trashFolder` while `path` stays
// where it is: as a second name for the same file where the Trash is on its file system (no
// bytes copied, mode and times kept), else as a copy with the same modification time. A
// name too long for its info file is shortened inside the Trash. Trash folders that are
// symbolic links are refused, never followed.
// Throws FileError naming `path` when it cannot.
TrashedFile KeepInTrash(const QString& path, const QString& trashFolder);

// Takes a trashed file back out: moves it onto `path` (replacing what is there in one step)
// and removes its info file. Throws FileError naming `path` when it cannot.
void RestoreFromTrash(const TrashedFile& trashed, const QString& path);

// Whether `trashed` names a file and its info file directly inside the Trash under
// `trashFolder`, whose folders are real folders (no symbolic link among them). A keep read
// back from a stored record is trusted only then.
bool IsKeepInTrash(const TrashedFile& trashed, const QString& trashFolder);

// Removes a trashed file and its info file (a keep that is no longer needed).
void DropFromTrash(const TrashedFile& trashed) noexcept;

}  // namespace tolvane
