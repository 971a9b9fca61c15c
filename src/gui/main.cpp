// Program entry: the main window first (it computes the program folder), then the message
// loop. Closing the main window ends the program; a batch run still going then finishes
// the file in hand before the program exits.
//
// Files and folders given are opened as gui/app/StartupArguments.h says. --help and
// --version print and exit without a window, and without a display the program says so
// instead of letting the window system abort it.

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "core/common/BackgroundJob.h"
#include "core/common/NativeName.h"
#include "core/platform/ProgramFolder.h"
#include "gui/app/MainWindow.h"
#include "gui/app/StartupArguments.h"

namespace {

constexpr const char* kUsage =
    "Usage: tolvane [FILE or FOLDER]...\n"
    "Batch image processing: convert, resize, rotate, rename, date-stamp and watermark many images at once.\n"
    "\n"
    "Images and the images of folders given are put into the task list; a single .orb package\n"
    "opens on the Unpack page of the pack and unpack window.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "The settings file is %s.\n"
    "tolvane-cli does the same work from a terminal or a script, without a window.\n";

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(kUsage, tolvane::NativeName(tolvane::platform::SettingsFilePath()).constData());
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("tolvane %s\n", TOLVANE_VERSION);
            return 0;
        }
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "tolvane: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                     "tolvane-cli works without one.\n");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    // What Qt left of the arguments, read as file names (which keep bytes that are not UTF-8).
    QStringList paths;
    for (int i = 1; i < argc; ++i) paths << tolvane::NameFromNative(argv[i]);
    tolvane::gui::PrepareStartupArguments(paths);

    int code = 0;
    {
        tolvane::gui::MainWindow mainForm;
        mainForm.show();
        QTimer::singleShot(0, &mainForm, [&mainForm, paths] { tolvane::gui::OpenStartupArguments(mainForm, paths); });
        code = QApplication::exec();
    }  // the windows are gone: their runs and package runs are stopped
    tolvane::BackgroundJob::WaitForDetachedJobs(std::chrono::seconds(10));
    return code;
}
