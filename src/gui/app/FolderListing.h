#pragma once
// The files of one folder that match a list of masks ("*.jpg"), sorted by name without
// regard to case. Masks are matched without regard to case, as users of photo folders
// expect ("IMG_0001.JPG" is a JPEG). Subfolders are never listed.

#include <QString>
#include <QStringList>

namespace tolvane::gui {

enum class HiddenFiles { Include, Skip };

QStringList ListMatchingFiles(const QString& folder, const QStringList& masks, HiddenFiles hidden);

}  // namespace tolvane::gui
