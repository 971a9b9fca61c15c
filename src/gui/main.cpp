// Program entry: the main window first (it computes the program folder), then the message
// loop. Closing the main window ends the program; a batch run still going then finishes
// the file in hand before the program exits.

#include "core/batch/RunController.h"
#include "gui/app/MainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    int code = 0;
    {
        tolvane::gui::TMainForm mainForm;
        mainForm.show();
        code = QApplication::exec();
    }  // the windows are gone: their runs are stopped
    tolvane::batch::RunController::WaitForDetachedRuns(std::chrono::seconds(10));
    return code;
}
