// How the advanced window's preview keeps up with the user, run by hand:
//   bench_advanced_responsiveness
// Makes a 12-megapixel JPEG as the task list's first file, opens the advanced window with
// all five steps ticked (a free angle, 50 %, the stamp, a watermark, a format), then
// reports, for dragging the transparency slider and for typing angles: the longest stretch
// in which the window's event loop did not run (input waits that long), the longest
// change handler, and the time from the last change until the preview shows it. Run
// offscreen (QT_QPA_PLATFORM=offscreen) or under Xvfb.

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdio>

#include "Responsiveness.h"
#include "core/imaging/ImageFiles.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/app/MainWindow.h"
#include "gui/app/TaskList.h"
#include "gui/common/PreviewGroup.h"

namespace {

void Report(const char* what, const tolvane::bench::Figures& figures) {
    std::printf("%-44s longest stall %lld ms (handler %lld ms), preview settled %lld ms after the last change\n", what,
                (long long)figures.longestStall, (long long)figures.longestHandler, (long long)figures.settle);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvane;
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("TOLVANE_HOME", home.path().toUtf8());
    const QDir folder(home.path());
    const QString first = folder.filePath("large.jpg");
    imaging::SaveImageByExtension(bench::Photo(4000, 3000, 1), first);
    const QString mark = folder.filePath("mark.png");
    imaging::SaveImageByExtension(bench::Photo(400, 200, 3), mark);

    gui::MainWindow form;
    form.show();
    form.taskList()->AddFileToTaskList(first);
    form.findChild<QAbstractButton*>("btnAdvanced")->click();
    auto* window = form.findChild<gui::AdvancedModeWindow*>();
    auto* renderer = window->findChild<gui::PreviewGroup*>()->renderer();
    window->findChild<QCheckBox*>("chkPreview")->setChecked(true);
    for (const char* group : {"gpbRotate", "gpbResize", "gpbDateTime", "gpbWatermark", "gpbConvert"})
        window->findChild<QGroupBox*>(group)->setChecked(true);
    window->findChild<QSpinBox*>("edtPercentage")->setValue(50);
    window->findChild<QLineEdit*>("edtMarkBmp")->setText(mark);
    auto* angle = window->findChild<QDoubleSpinBox*>("edtAngle");
    angle->setValue(30);

    auto* slider = window->findChild<QSlider*>("tkbWaterMark");
    // A drag: the slider moves a step every 16 ms (one per frame) for two seconds.
    Report("transparency drag (120 steps, 16 ms apart)",
           bench::Measure(renderer, 120, 16, [slider](int i) { slider->setValue(30 + i); }));
    // Typing angles: a key every 120 ms.
    Report("angle typing (20 keys, 120 ms apart)",
           bench::Measure(renderer, 20, 120, [angle](int i) { angle->setValue(31 + i); }));
    // One change after a quiet moment: the plain cost of a refresh.
    Report("one angle change", bench::Measure(renderer, 1, 0, [angle](int) { angle->setValue(17); }));
    return 0;
}
