#include "gui/app/StartupArguments.h"

#include <QDir>

#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/imaging/FileNames.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainWindow.h"
#include "gui/package/PackageWindow.h"

namespace tolvane::gui {

namespace {

bool IsPackageName(const QString& path) { return path.endsWith(QLatin1String(".orb"), Qt::CaseInsensitive); }

// The one argument is for the package window: a package, or something the task list does not
// take (neither a folder nor an image of a format we read).
bool IsForPackageWindow(const QStringList& paths) {
    if (paths.size() != 1) return false;
    const QString& path = paths.constFirst();
    return IsPackageName(path) || (!IsFolder(path) && !QDir::match(FormatFilterMasks(kAllSupportFilesIndex),
                                                                   ShownName(imaging::FileNamePart(path))));
}

}  // namespace

void PrepareStartupArguments(const QStringList& paths) {
    if (IsForPackageWindow(paths)) SetStartupPackage(AbsolutePath(paths.constFirst()));
}

void OpenStartupArguments(MainWindow& mainForm, const QStringList& paths) {
    if (IsForPackageWindow(paths)) {
        if (IsPackageName(paths.constFirst())) OpenPackageWindow(&mainForm, PackagePage::Unpack);
        return;
    }
    QStringList absolute;
    for (const QString& path : paths) absolute << AbsolutePath(path);
    if (!absolute.isEmpty()) mainForm.addFilesAndFolders(absolute);
}

}  // namespace tolvane::gui
