/*
 * Decides when a file's icon must come from its name alone, and gives such entries a folder icon,
 * or the icon of the MIME type their extension suggests, instead of letting the base provider
 * inspect them.
 */
#include "gui/app/FileIcons.h"

#include <QMimeDatabase>

namespace tolvane::gui {

namespace {

bool IsInside(const QString& path, const QLatin1String& root) {
    // The separator check keeps "/device" from counting as inside "/dev"; at(root.size()) is in
    // range because the path starts with the root and is not equal to it.
    return path == root || (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/'));
}

}  // namespace

bool IconFromNameOnly(const QFileInfo& info) {
    const QString path = info.absoluteFilePath();
    for (const QLatin1String root : {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")})
        if (IsInside(path, root)) return true;
    // Sockets, pipes, device nodes and paths that do not exist are neither files nor folders.
    return !info.isFile() && !info.isDir();
}

QIcon FileIconProvider::icon(const QFileInfo& info) const {
    if (!IconFromNameOnly(info)) return QFileIconProvider::icon(info);
    if (info.isDir()) return icon(QAbstractFileIconProvider::Folder);
    // MatchExtension decides by the name only, never by the content.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    const QIcon named = QIcon::fromTheme(type.iconName());
    // A theme without the type's icon falls back to the generic file icon.
    return named.isNull() ? icon(QAbstractFileIconProvider::File) : named;
}

}  // namespace tolvane::gui
