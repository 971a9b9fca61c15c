#pragma once
// The image files of a whole folder tree, for a task list: each file with the folder it lies
// in relative to the top, so that a run can write the same tree below its output folder.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace tolvane::batch {

struct TreeFile {
    QString path;       // the top folder's path joined with the file's relative path
    QString subfolder;  // the file's folder relative to the top: "" for the top, else "a/b"
};

// The files below `top` whose names match one of `include` and none of `exclude` (wildcard
// masks such as "*.jpg", letter case ignored). Hidden files and folders (a leading dot) are
// left out. Each folder's files come first, sorted by name without regard to case, then its
// subfolders in the same order, so the list reads like a file manager's tree. A folder reached
// twice through links is listed once, so a link loop ends.
std::vector<TreeFile> ListFolderTree(const QString& top, const QStringList& include, const QStringList& exclude = {});

// For a task list that keeps its folder structure below an output folder: each source's folder
// relative to the deepest folder that holds every source ("" for a file directly in it).
QStringList SubfoldersBelowCommonFolder(const QStringList& sources);

// Whether a file name matches one of the wildcard masks (letter case ignored).
class NameMasks {
public:
    explicit NameMasks(const QStringList& masks);
    bool matches(const QString& name) const;
    bool isEmpty() const { return patterns_.isEmpty(); }

private:
    QList<QRegularExpression> patterns_;
};

}  // namespace tolvane::batch
