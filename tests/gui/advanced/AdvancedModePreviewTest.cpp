// The advanced window's preview of the first file: which changes redraw it, that each
// redraw starts again from the file and equals what the run writes, and its zoom.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include "AdvancedModeFixture.h"
#include "core/batch/ImageSteps.h"
#include "core/imaging/ImageFiles.h"
#include "gui/advanced/AdvancedSettingsPage.h"
#include "gui/common/PreviewView.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

// Fixture for the preview: the view is named ImageEnPreview, and firstFile writes first.bmp with
// seed 5, 60 x 40 unless a size is given.
class AdvancedModePreviewTest : public AdvancedModeTest {
protected:
    gui::PreviewView* view() { return windowControl<gui::PreviewView>("ImageEnPreview"); }
    QString firstFile(QSize size = {60, 40}) {
        const QString path = QDir(pictures()).filePath("first.bmp");
        imaging::SaveImageByExtension(MakeTestPicture(size.width(), size.height(), 5), path);
        return path;
    }
};

TEST_F(AdvancedModePreviewTest, FollowsEveryChangeAndEqualsTheRunsOutput) {
    const QString mark = QDir(pictures()).filePath("mark.bmp");
    imaging::SaveImageByExtension(MakeTestPicture(20, 10, 9), mark);
    const QString first = firstFile();
    open({first});
    // The preview box is 175 x 119; the zoom test relies on that size.
    EXPECT_EQ(view()->size(), QSize(175, 119));
    EXPECT_EQ(settledPreview(), Load24(first));  // opening shows the file as it is
    // Every step is ticked, so each change below passes through the whole pipeline.
    for (const char* group :
         {"gpbRotate", "gpbCrop", "gpbResize", "gpbCanvas", "gpbDateTime", "gpbWatermark", "gpbConvert"})
        tick(group);
    setValue("edtPercentage", 80);
    setText("edtMarkBmp", mark);
    setValue("edtTran", 200);
    // Index 0 is BMP, which loses nothing, so the preview can be compared exactly with the written
    // file at the end.
    windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(0);  // ".bmp", lossless
    auto* angle = windowControl<QDoubleSpinBox>("edtAngle");
    // Each change, the previous ones kept; after each the picture is the pipeline's work on
    // the file as it is now (the watermark alone may reuse the steps before it).
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"five angle edits in a row",
         [angle] {
             // Rapid edits in a row; only the last angle, 45.5, may be shown once the renderer has
             // settled.
             for (double degrees : {10.0, 20.0, 30.0, 40.0, 45.5}) angle->setValue(degrees);
         }},
        {"the transparency", [this] { setValue("edtTran", 90); }},
        {"the stamp's place", [this] { setValue("edtOffsetY2", 7); }},
        {"the transparency again", [this] { setValue("edtTran", 160); }},
        {"a mirror instead", [this] { clickInWindow("rdbMirrorV"); }},
        {"back to the turn", [this] { clickInWindow("rdbCir"); }},
        {"a square crop", [this] { setText("edtCropRatio", "1:1"); }},
        {"a wider canvas", [this] { setText("edtCanvasRatio", "2:1"); }},
        {"the canvas's colour", [this] { setText("edtCanvasColor", "FF0000"); }},
    };
    QImage preview;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        preview = settledPreview();
        // The expected picture comes from reloading the file and running the window's current
        // steps on it. A preview built on its own earlier result would therefore differ.
        batch::RunPlan plan;
        batch::UseAdvancedSteps(plan, window().settingsPage()->steps());
        QImage expected = imaging::LoadImageByExtension(first);
        plan.work(expected);
        EXPECT_EQ(preview, expected.convertToFormat(QImage::Format_RGB888));
    }

    setOutput(outputFolder(), "rdbOverwrite");
    runToEnd();
    const QImage written = Load24(QDir(outputFolder()).filePath("first.bmp"));
    // The last preview must equal what the run writes, in size and in pixels.
    EXPECT_EQ(preview.size(), written.size());
    EXPECT_EQ(preview, written);
}

TEST_F(AdvancedModePreviewTest, RedrawsOnlyWhilePreviewIsTickedAndNotForTheFormat) {
    const QString first = firstFile();
    open({first});
    const QImage original = settledPreview();
    auto* previewBox = windowControl<QCheckBox>("chkPreview");
    ASSERT_TRUE(previewBox->isChecked());

    struct Case {
        const char* name;
        std::function<void(AdvancedModePreviewTest&)> act;
        bool changes;
    };
    // Each case states whether the picture differs from the one shown before it. Format choices
    // never redraw. A 3:2 crop of the 60 x 40 picture, which is 3:2, keeps the same picture, and
    // only the 1:1 ratio changes it.
    const std::vector<Case> cases = {
        {"ticking Convert Format", [](AdvancedModePreviewTest& t) { t.tick("gpbConvert"); }, false},
        {"choosing another format",
         [](AdvancedModePreviewTest& t) { t.windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(5); }, false},
        {"ticking Rotate && Mirror", [](AdvancedModePreviewTest& t) { t.tick("gpbRotate"); }, true},
        {"choosing Mirror", [](AdvancedModePreviewTest& t) { t.clickInWindow("rdbMirror"); }, true},
        {"ticking Add Date && Time", [](AdvancedModePreviewTest& t) { t.tick("gpbDateTime"); }, true},
        {"moving the date", [](AdvancedModePreviewTest& t) { t.setValue("edtOffsetY2", 12); }, true},
        {"ticking Resize", [](AdvancedModePreviewTest& t) { t.tick("gpbResize"); }, true},
        {"choosing the percentage mode", [](AdvancedModePreviewTest& t) { t.clickInWindow("rdbPercentage"); }, true},
        {"ticking Canvas (1:1)", [](AdvancedModePreviewTest& t) { t.tick("gpbCanvas"); }, true},
        {"ticking Crop (3:2 of a 3:2 picture)", [](AdvancedModePreviewTest& t) { t.tick("gpbCrop"); }, false},
        {"a square crop", [](AdvancedModePreviewTest& t) { t.setText("edtCropRatio", "1:1"); }, true},
    };
    QImage shown = original;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*this);
        const QImage now = settledPreview();
        // Compared with the previous picture, not the original, so each case tests only its own
        // change.
        EXPECT_EQ(now != shown, c.changes);
        shown = now;
    }

    // With Preview off, unticking Rotate must leave the old picture. Turning Preview back on must
    // redraw at once with Rotate now off.
    previewBox->click();  // off: changes leave the picture as it is
    tick("gpbRotate", false);
    EXPECT_EQ(settledPreview(), shown);
    previewBox->click();  // on: redrawn at once with every current setting
    EXPECT_NE(settledPreview(), shown);
}

TEST_F(AdvancedModePreviewTest, ZoomButtonsStepByFiveAndFittingStaysOffOnceUsed) {
    struct Case {
        double start;  // 0: fitted
        const char* button;
        double expected;
    };
    // 350 x 238 is twice 175 x 119, so fitting gives 50 %.
    open({firstFile({350, 238})});  // fits its 175 x 119 box at 50 %
    settledPreview();
    const std::vector<Case> cases = {
        {0, "btnZoomIn", 55}, {5, "btnZoomOut", 5}, {7.5, "btnZoomOut", 2.5}, {100, "btnZoomIn", 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        if (c.start > 0)
            view()->setZoom(c.start);
        else
            view()->fitToBox();
        clickInWindow(c.button);
        EXPECT_DOUBLE_EQ(view()->zoom(), c.expected);
        EXPECT_FALSE(view()->isFitting());
    }
    // A redraw and a reopening keep the chosen zoom.
    tick("gpbRotate");
    settledPreview();
    // The last zoom, 105, must survive both a redraw and closing and reopening the window.
    window().close();
    click("btnAdvanced");
    settledPreview();
    EXPECT_FALSE(view()->isFitting());
    EXPECT_DOUBLE_EQ(view()->zoom(), 105);
}

}  // namespace
}  // namespace tolvane::test
