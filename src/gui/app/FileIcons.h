#pragma once
// Icons for the folder tree that never read a file to choose one. Qt's provider looks into
// a file whose name does not tell its type, and a file of /proc, /sys or /dev may block that
// read for ever (/proc/kmsg waits for the kernel's next message), freezing the window.

#include <QFileIconProvider>

namespace tolvane::gui {

// True when `info`'s icon must come from its name alone: a file that is not a regular file
// or folder, or anything inside the kernel's file systems.
bool IconFromNameOnly(const QFileInfo& info);

class FileIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
};

}  // namespace tolvane::gui
