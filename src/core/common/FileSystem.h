#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

// Questions and small changes on the disk for paths that may hold any bytes (see NativeName.h).
// QFileInfo, QDir and QFile would convert the path their own way and miss such a file.
namespace tolvane {

// The path made absolute against the current folder and cleaned of "." and ".." (links are
// not resolved), and the absolute folder that holds it. QFileInfo would pass the name through
// its own conversion on the way.
QString AbsolutePath(const QString& path);
QString FolderOf(const QString& path);

// Following symbolic links, as opening the path would.
bool PathExists(const QString& path);
bool IsFolder(const QString& path);
bool IsRegularFile(const QString& path);
QDateTime LastModified(const QString& path);  // invalid when the path cannot be examined
qint64 RegularFileSize(const QString& path);  // -1 unless the path is a regular file

// The path with links and "." / ".." resolved; empty when some part does not exist.
QString CanonicalPath(const QString& path);

// mkdir with the default mode (the umask applies); false with errno set on failure.
bool MakeFolder(const QString& path);
// Every missing folder along the path; true when the path is a folder at the end.
bool MakeFolderPath(const QString& path);
// unlink; false with errno set on failure.
bool RemoveFile(const QString& path);

// Names in `folder` (not "." or ".."), unsorted; regular files only when `filesOnly`, following
// links as QDir::Files does.
QStringList FolderEntries(const QString& folder, bool filesOnly);

// open(2) of the path; -1 with errno set on failure.
int OpenPath(const QString& path, int flags, int mode = 0);

// Opens the path for reading into `file` (which closes it); false with errno set on failure.
bool OpenForReading(QFile& file, const QString& path);

}  // namespace tolvane
