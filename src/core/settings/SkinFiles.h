#pragma once
// Skin files on disk: Qt style sheets named NAME.mskn in the skins folders (the user's, the
// installed and the program's; see platform/ProgramFolder.h). The skin named "None" stands for
// no skin and has no file. Copy and delete failures are reported by return value only (the
// window shows nothing for them); a skins folder that is missing or unreadable has no skins.

#include <QString>
#include <QStringList>

namespace tolvane::settings {

inline constexpr const char* kNoSkinName = "None";
inline constexpr const char* kSkinExtension = ".mskn";

// The skin list: "None", then one entry per ordinary file of the folders sorted by name
// without regard to case, each entry the file name up to its first '.' (a name starting
// with '.' gives an empty entry). A name already listed from an earlier folder is not
// listed again: the earlier folder's skin of that name wins.
QStringList ListSkinNames(const QStringList& skinFolders);

// The skin file of `name` in the first of the folders that holds it as a file; empty when
// none does (and for "None").
QString FindSkinFile(const QStringList& skinFolders, const QString& name);

// The entry to select: the first one equal, case-sensitively, to `currentSkin`, else 0.
int SelectSkinEntry(const QStringList& entries, const QString& currentSkin);

// The skin file of `name`: skinsFolder (ending in '/' or not) + name + ".mskn". Empty for
// "None" and for names that would point outside the folder (containing '/').
QString SkinFilePath(const QString& skinsFolder, const QString& name);

// Copies `sourcePath` into `skinsFolder` under its own file name, never replacing a file
// already there. True when the copy was made.
bool ImportSkin(const QString& sourcePath, const QString& skinsFolder);

// Copies the skin file of `name` to `targetPath` exactly as given, never replacing an
// existing file. True when the copy was made (false for "None").
bool ExportSkin(const QString& skinsFolder, const QString& name, const QString& targetPath);

// Deletes the skin file of `name`. True when a file was deleted (false for "None").
bool DeleteSkin(const QString& skinsFolder, const QString& name);

}  // namespace tolvane::settings
