// Program entry: the main window first (it computes the program folder), then the message
// loop. Closing the main window ends the program; a batch run still going then finishes
// the file in hand before the program exits.
//
// A first argument names a package: the pack and unpack window prepares its Unpack page for
// it when it is first opened. A package opened from the file manager (an argument ending in
// ".orb") opens that window at once, since that is what the user asked to see.

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "core/batch/RunController.h"
#include "gui/app/MainWindow.h"
#include "gui/package/PackageWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    const QStringList arguments = QApplication::arguments();
    const QString package = arguments.size() > 1 ? QFileInfo(arguments[1]).absoluteFilePath() : QString();
    tolvane::gui::SetStartupPackage(package);

    int code = 0;
    {
        tolvane::gui::MainWindow mainForm;
        mainForm.show();
        if (package.endsWith(QLatin1String(".orb"), Qt::CaseInsensitive))
            QTimer::singleShot(0, &mainForm, [&mainForm] {
                tolvane::gui::OpenPackageWindow(&mainForm, tolvane::gui::PackagePage::Unpack);
            });
        code = QApplication::exec();
    }  // the windows are gone: their runs are stopped
    tolvane::batch::RunController::WaitForDetachedRuns(std::chrono::seconds(10));
    return code;
}
