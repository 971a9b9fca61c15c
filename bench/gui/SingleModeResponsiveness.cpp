// How the single-mode window keeps up with the user, run by hand:
//   bench_single_responsiveness [FILES]      (FILES for the run, default 1000)
// Makes a 12-megapixel JPEG as the task list's first file and FILES - 1 smaller photos,
// then reports, for dragging the watermark slider, typing in the watermark and stamp
// offsets: the longest stretch in which the window's event loop did not run (input waits
// that long) and the time from the last change until the preview shows it; and for a run
// over every file: its length, the longest stall and how often the progress panel was
// repainted per second. Run offscreen (QT_QPA_PLATFORM=offscreen) or under Xvfb.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "Responsiveness.h"
#include "core/imaging/ImageFiles.h"
#include "gui/app/MainWindow.h"
#include "gui/app/TaskList.h"
#include "gui/common/PreviewRenderer.h"
#include "gui/single/SingleModeWindow.h"

namespace {

using namespace tolvane::bench;
using tolvane::gui::SingleModeWindow;
using tolvane::gui::SingleOperation;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(2, atoi(argv[1])) : 1000;
    QTemporaryDir home;
    qputenv("TOLVANE_HOME", home.path().toUtf8());
    const QDir folder(home.path());
    folder.mkpath("photos");
    QStringList paths;
    paths << folder.filePath("photos/0000_large.jpg");
    tolvane::imaging::SaveImageByExtension(Photo(4000, 3000, 1), paths[0]);
    const QImage small = Photo(640, 480, 2);
    for (int i = 1; i < files; ++i) {
        paths << folder.filePath(QStringLiteral("photos/%1.jpg").arg(i, 4, 10, QChar('0')));
        tolvane::imaging::SaveImageByExtension(small, paths.back());
    }
    const QString mark = folder.filePath("mark.png");
    tolvane::imaging::SaveImageByExtension(Photo(400, 200, 3), mark);

    tolvane::gui::MainWindow form;
    form.show();
    for (const QString& path : paths) form.taskList()->AddFileToTaskList(path);

    form.OpenSingleMode(SingleOperation::Watermark);
    auto* window = form.findChild<SingleModeWindow*>();
    auto* watermarkPreview =
        window->findChild<QWidget*>("ImageEnPreview")->parent()->findChild<tolvane::gui::PreviewRenderer*>();
    window->findChild<QCheckBox*>("chkPreview")->setChecked(true);
    window->findChild<QLineEdit*>("edtMarkBmp")->setText(mark);
    auto* slider = window->findChild<QSlider*>("tkbWaterMark");
    // A drag: the slider moves a step every 16 ms (one per frame) for two seconds.
    const Figures drag = Measure(watermarkPreview, 120, 16, [slider](int i) { slider->setValue(30 + i); });
    auto* offsetX = window->findChild<QSpinBox*>("edtOffsetX");
    // Typing: a key every 120 ms.
    const Figures typing = Measure(watermarkPreview, 20, 120, [offsetX](int i) { offsetX->setValue(10 * i); });
    window->close();

    form.OpenSingleMode(SingleOperation::DateTime);
    auto* stampPreview =
        window->findChild<QWidget*>("ImageEnPreview2")->parent()->findChild<tolvane::gui::PreviewRenderer*>();
    window->findChild<QCheckBox*>("chkPreview2")->setChecked(true);
    auto* stampX = window->findChild<QSpinBox*>("EdtOffsetX2");
    const Figures stampTyping = Measure(stampPreview, 20, 120, [stampX](int i) { stampX->setValue(10 * i); });
    window->close();

    form.OpenSingleMode(SingleOperation::Resize);
    window->findChild<QSpinBox*>("edtPercentage")->setValue(50);
    window->findChild<QLineEdit*>("edtOutputDir")->setText(folder.filePath("out"));
    window->findChild<QAbstractButton*>("rdbOverwrite")->click();
    PaintCounter paints;
    window->findChild<QWidget*>("panAction")->installEventFilter(&paints);
    window->findChild<QWidget*>("labFinished")->installEventFilter(&paints);
    StallMeter stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    window->findChild<QAbstractButton*>("btnApply")->click();
    QTimer tick;
    tick.start(5);
    Wait([window] { return !window->isRunning(); });
    const qint64 runMs = clock.elapsed();
    const qint64 runStall = stalls.stop();

    std::printf(
        "watermark slider drag (120 steps, 16 ms apart)  longest stall %lld ms (handler %lld ms), preview settled %lld "
        "ms after the last step\n",
        (long long)drag.longestStall, (long long)drag.longestHandler, (long long)drag.settle);
    std::printf(
        "watermark offset typing (20 keys, 120 ms apart) longest stall %lld ms (handler %lld ms), settled %lld ms "
        "after the last key\n",
        (long long)typing.longestStall, (long long)typing.longestHandler, (long long)typing.settle);
    std::printf(
        "stamp offset typing (20 keys, 120 ms apart)     longest stall %lld ms (handler %lld ms), settled %lld ms "
        "after the last key\n",
        (long long)stampTyping.longestStall, (long long)stampTyping.longestHandler, (long long)stampTyping.settle);
    std::printf(
        "resize run of %d files                        %lld ms, longest stall %lld ms, %.1f label repaints per "
        "second\n",
        files, (long long)runMs, (long long)runStall, paints.count * 1000.0 / std::max<qint64>(1, runMs));
    return 0;
}
