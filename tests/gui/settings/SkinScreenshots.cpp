// Saves pictures of the main window (with files in its task list), every page of the Options
// dialog and a message box in every shipped skin and in the plain look, so that a person can
// check each skin for clashes and clipping:  skin_screenshots OUTPUT_FOLDER
// Runs with any Qt platform (offscreen, or xvfb-run for the desktop's fonts).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "gui/app/MainWindow.h"
#include "gui/app/TaskList.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/settings/SkinEngine.h"

namespace {

// Keeps the event loop running for ms milliseconds, so that loading and repainting can finish
// before a grab.
void Wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Makes eight 320x240 gradient pictures with hues 40 degrees apart, so the files in the task list
// look different from each other.
void MakePictures(const QString& folder) {
    for (int i = 0; i < 8; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 320, 240);
        gradient.setColorAt(0, QColor::fromHsv(i * 40, 160, 230));
        gradient.setColorAt(1, QColor::fromHsv(i * 40 + 120, 200, 120));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        image.save(QStringLiteral("%1/photo_%2.png").arg(folder).arg(i));
    }
}

// Each result is printed to stdout, so a failed save shows in the log as well as in the exit code.
bool Save(QWidget* widget, const QString& path) {
    const bool saved = widget->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication is built first, so it can take Qt's own arguments out of argv before argc is
    // checked.
    if (argc < 2) {
        std::fprintf(stderr, "usage: skin_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir home;
    QTemporaryDir pictures;
    MakePictures(pictures.path());
    // TOLVANE_HOME sends the program to the temporary home folder, so each MainWindow reads the
    // Option.ini written below.
    qputenv("TOLVANE_HOME", home.path().toUtf8());
    QDir().mkpath(home.filePath("Skins"));
    const QDir shipped(QStringLiteral(TOLVANE_SOURCE_DIR "/skins"));
    // "None" comes first. Each shipped .mskn file then adds its name without the five-character
    // extension, so "Blue.mskn" gives "Blue".
    QStringList names{QStringLiteral("None")};
    for (const QString& file : shipped.entryList({QStringLiteral("*.mskn")}, QDir::Files)) {
        QFile::copy(shipped.filePath(file), home.filePath("Skins/" + file));
        names << file.chopped(5);
    }

    bool ok = true;
    for (const QString& name : names) {
        // The file is rewritten before each window is made, so the new window starts in that skin.
        QFile ini(home.filePath("Option.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write("[Interface]\nSkin=" + name.toUtf8() + "\n");
        ini.close();

        tolvane::gui::MainWindow form;
        form.show();
        form.openFolder(pictures.path());
        // The longer wait gives the folder view time to load.
        Wait(1500);
        form.AddFolderToTaskList(pictures.path());
        Wait(300);
        ok &= Save(&form, QStringLiteral("%1/%2-main.png").arg(out, name));

        form.showOptions();
        tolvane::gui::OptionsDialog* options = form.optionsDialog();
        Wait(200);
        auto* pages = options->findChild<QTabWidget*>(QStringLiteral("pgcOptions"));
        ok &= Save(options, QStringLiteral("%1/%2-options.png").arg(out, name));
        // Indices 1 to 3 are the Skins, Photo and Safety pages, matching the file names.
        pages->setCurrentIndex(1);
        Wait(200);
        ok &= Save(options, QStringLiteral("%1/%2-options-skins.png").arg(out, name));
        pages->setCurrentIndex(2);
        Wait(200);
        ok &= Save(options, QStringLiteral("%1/%2-options-photo.png").arg(out, name));
        pages->setCurrentIndex(3);
        Wait(200);
        ok &= Save(options, QStringLiteral("%1/%2-options-safety.png").arg(out, name));
        options->close();

        QMessageBox box(QMessageBox::Question, QStringLiteral("Information"),
                        QStringLiteral("Are you sure to delete the skin?"), QMessageBox::Yes | QMessageBox::No, &form);
        box.show();
        Wait(200);
        ok &= Save(&box, QStringLiteral("%1/%2-message.png").arg(out, name));
        box.close();

        // A skin changed while the window is up must restyle what is already on screen.
        if (name == names.last()) {
            // Switches the window that is still open to the skin listed just before the last one
            // and saves the restyled window.
            form.skinEngine().setSkinFile(home.filePath("Skins/" + names.value(names.indexOf(name) - 1) + ".mskn"));
            Wait(300);
            ok &= Save(&form, QStringLiteral("%1/live-change-main.png").arg(out));
        }
    }
    // The exit code is 1 if any picture failed to save.
    return ok ? 0 : 1;
}
