// Program entry: the main window first (it computes the program folder), then the message
// loop. Closing the main window ends the program.

#include "gui/app/MainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    tolvane::gui::TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
