#include "gui/app/FolderListing.h"

#include <QDir>

namespace tolvane::gui {

QStringList ListMatchingFiles(const QString& folder, const QStringList& masks, HiddenFiles hidden) {
    QDir::Filters filters = QDir::Files;
    if (hidden == HiddenFiles::Include) filters |= QDir::Hidden;
    QDir dir(folder);
    return dir.entryList(masks, filters, QDir::Name | QDir::IgnoreCase);
}

}  // namespace tolvane::gui
