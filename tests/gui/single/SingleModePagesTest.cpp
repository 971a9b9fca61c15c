// The settings pages: what restoring saved settings selects, the checks before a run, the
// watermark weight controls, and the previews (zoom, and equality with the run's output).

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "SingleModeFixture.h"
#include "core/batch/ImageSteps.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoDate.h"
#include "gui/common/FormatQueryDialog.h"
#include "gui/common/PreviewGroup.h"
#include "gui/common/PreviewRenderer.h"
#include "gui/common/PreviewView.h"
#include "gui/single/DateTimePage.h"
#include "gui/single/WatermarkPage.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::SingleOperation;

class SingleModePagesTest : public SingleModeTest {};

TEST_F(SingleModePagesTest, SavedSettingsRestoreSelectionsWithoutSideEffects) {
    writeSettings(
        "[Preference]\nResizePreserveRatio=1\nResizeMode=0\nRoate=0\nRotateAngle=45\nRotateClock=0\n"
        "MirrorHorizontal=0\nWatermarkCenter=0\nWatermarkTransparency=77\n");
    open(SingleOperation::Resize, {makePicture("a.png")});
    EXPECT_TRUE(windowControl<QLabel>("labPreserveRatio")->isVisible());
    EXPECT_FALSE(windowControl<QLabel>("labHeight")->isVisible());
    EXPECT_FALSE(windowControl<QSpinBox>("edtHeight")->isVisible());
    EXPECT_FALSE(windowControl<QLabel>("labPixel2")->isVisible());
    EXPECT_TRUE(windowControl<QRadioButton>("rdbPercentage")->isChecked());
    // A stored mirror stays selected whatever angle is stored.
    EXPECT_TRUE(windowControl<QRadioButton>("rdbMirror")->isChecked());
    EXPECT_EQ(windowControl<QSpinBox>("edtAngle")->value(), 45);
    EXPECT_TRUE(windowControl<QRadioButton>("rdbAnticlock")->isChecked());
    EXPECT_TRUE(windowControl<QRadioButton>("rdbMirrorV")->isChecked());
    EXPECT_TRUE(windowControl<QRadioButton>("rdbCustomPosition")->isChecked());
    EXPECT_EQ(windowControl<QSlider>("tkbWaterMark")->value(), 77);
    EXPECT_EQ(windowControl<QSpinBox>("edtTran")->value(), 77);

    // A user's edits select the mode they belong to.
    windowControl<QSpinBox>("edtAngle")->setValue(30);
    // Editing the angle selects the angle mode, even though the restored selection was the mirror.
    EXPECT_TRUE(windowControl<QRadioButton>("rdbCir")->isChecked());
    windowControl<QAbstractButton>("rdbMirrorH")->click();
    EXPECT_TRUE(windowControl<QRadioButton>("rdbMirror")->isChecked());
    windowControl<QAbstractButton>("chkPreserveRatio")->click();
    // Unticking preserve ratio selects width-and-height mode and brings the height field back.
    EXPECT_TRUE(windowControl<QRadioButton>("rdbWidthHeight")->isChecked());
    EXPECT_TRUE(windowControl<QSpinBox>("edtHeight")->isVisible());
}

TEST_F(SingleModePagesTest, WindowLayoutFollowsTheOperation) {
    const struct {
        SingleOperation operation;
        const char* caption;
        const char* page;
        bool output;
    } cases[] = {
        {SingleOperation::Convert, "Single Mode - Convert", "panConvert", true},
        {SingleOperation::Resize, "Single Mode - Resize", "panResize", true},
        {SingleOperation::Rotate, "Single Mode - Rotate", "panRotate", true},
        {SingleOperation::Rename, "Single Mode - Rename", "panRename", false},
        {SingleOperation::DateTime, "Single Mode - Add Date Time", "panDateTime", true},
        {SingleOperation::Watermark, "Single Mode - Add Watermark", "panWatermark", true},
    };
    const QString picture = makePicture("a.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        form().OpenSingleMode(c.operation);
        // Convert comes first, so its open() fills the task list once; every later case reopens
        // the window over that same file.
        if (c.operation == SingleOperation::Convert) open(c.operation, {picture});
        EXPECT_EQ(window().windowTitle(), c.caption);
        auto* page = windowControl<QWidget>(c.page);
        // The classic width, wider only where the page's fields need it (never clipped).
        EXPECT_EQ(window().width(), std::max(399, page->sizeHint().width()));
        EXPECT_TRUE(page->isVisible());
        auto* output = windowControl<QWidget>("panOutput");
        EXPECT_EQ(output->isVisible(), c.output);
        const int bottom = c.output ? output->geometry().bottom() : page->geometry().bottom();
        // The window ends one pixel below the last visible panel: the output panel, or the page
        // itself for Rename, which has no output panel.
        EXPECT_EQ(window().height(), bottom + 1);
        if (c.output) {
            // The output panel starts 2 pixels above the page's bottom edge, overlapping it.
            EXPECT_EQ(output->y(), page->height() - 2);
        }
        window().close();
    }
}

// Assistive technology finds a name for every control: buttons by their caption or their
// accessible name (picture buttons), fields by their accessible name (set with their label).
// The parts of the calendar and of the lists are the toolkit's.
TEST_F(SingleModePagesTest, EveryControlHasANameForAssistiveTechnology) {
    open(SingleOperation::Convert, {makePicture("a.png")});
    // Besides the window, the format question dialog built for the main form's output options is
    // checked.
    const QList<QWidget*> windows = {&window(), &gui::FormatQueryDialog::of(&form(), form().outputOptions())};
    for (QWidget* top : windows) {
        // A control anywhere inside a calendar or an item view belongs to the toolkit and is
        // skipped.
        const auto ours = [](QWidget* control) {
            for (QWidget* up = control; up; up = up->parentWidget())
                if (qobject_cast<QCalendarWidget*>(up) || qobject_cast<QAbstractItemView*>(up)) return false;
            return true;
        };
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (!ours(button)) continue;
            const QString name = button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
            // A caption that is empty or only "...", "+" or "-" tells assistive technology
            // nothing, so it fails.
            EXPECT_FALSE(name.isEmpty() || name == "..." || name == "+" || name == "-")
                << button->objectName().toStdString();
        }
        QList<QWidget*> fields;
        for (auto* each : top->findChildren<QLineEdit*>())
            if (!qobject_cast<QSpinBox*>(each->parentWidget()) && !qobject_cast<QComboBox*>(each->parentWidget()))
                fields << each;
        for (auto* each : top->findChildren<QAbstractSpinBox*>()) fields << each;
        for (auto* each : top->findChildren<QComboBox*>()) fields << each;
        for (auto* each : top->findChildren<QSlider*>()) fields << each;
        for (QWidget* field : fields) {
            if (!ours(field)) continue;
            bool labelled = !field->accessibleName().isEmpty();
            // A field passes with its own accessible name, or when any label in the window has it
            // as its buddy.
            for (QLabel* label : top->findChildren<QLabel*>()) labelled = labelled || label->buddy() == field;
            EXPECT_TRUE(labelled) << field->objectName().toStdString();
        }
    }
}

TEST_F(SingleModePagesTest, ApplyRefusesABadPatternOrAnUncreatableFolder) {
    const struct {
        const char* name;
        const char* policy;
        QString pattern;
        QString folder;
        QString message;
        bool created;
    } cases[] = {
        {"pattern without the name", "rdbRename", "%Nam%_x", "out1", "Please enter a correct new output name pattern.",
         false},
        {"name in other letter case", "rdbRename", "x_%NAME%", "out2", "", true},
        {"pattern not looked at", "rdbIgnore", "nothing", "out3", "", true},
        {"two levels missing", "rdbIgnore", "", "missing/out4", "Please enter a correct output path.", false},
    };
    const QString picture = makePicture("a.png");
    open(SingleOperation::Resize, {picture});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case, so only the messages of this case's Apply are counted.
        dialogs_->shown.clear();
        const QString folder = QDir(home()).filePath(c.folder);
        setOutput(folder, c.policy);
        windowControl<QLineEdit>("edtRename")->setText(c.pattern);
        clickInWindow("btnApply");
        // A refused Apply starts no run, so the wait returns at once for those cases too.
        ASSERT_TRUE(waitForRunEnd());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs_->shown.empty());
            EXPECT_TRUE(windowControl<QWidget>("panAction")->isVisible());
            // An accepted run leaves the action panel showing; reopening returns to the settings
            // pages for the next case.
            form().OpenSingleMode(SingleOperation::Resize);  // back to the settings
        } else {
            ASSERT_EQ(dialogs_->shown.size(), 1u);
            EXPECT_EQ(dialogs_->shown[0].caption, "Information");
            EXPECT_EQ(dialogs_->shown[0].text, c.message);
            EXPECT_FALSE(windowControl<QWidget>("panAction")->isVisible());
        }
        // Only accepted cases create their folder: out2 and out3 exist afterwards, while out1 and
        // missing/out4 do not.
        EXPECT_EQ(QFileInfo(folder).isDir(), c.created);
    }
    // Apply stored the output settings first, refused or not.
    EXPECT_EQ(readSetting("Default", "OutputDir"), QDir(home()).filePath("missing/out4"));
}

// A box that no picture fits in is refused with a message, before anything is written; the
// box mode and its never-enlarge default are remembered as chosen.
TEST_F(SingleModePagesTest, AnImpossibleBoxIsRefusedAndTheBoxModeRemembered) {
    const QString picture = makePicture("a.png");
    open(SingleOperation::Resize, {picture});
    const QString folder = QDir(home()).filePath("boxed");
    setOutput(folder, "rdbIgnore");
    windowControl<QRadioButton>("rdbBoxMode")->click();
    EXPECT_TRUE(windowControl<QCheckBox>("chkShrinkOnly")->isChecked());  // the box modes' default
    auto* mode = windowControl<QComboBox>("cmbBoxMode");
    mode->setCurrentIndex(mode->findData("fill"));
    windowControl<QSpinBox>("edtWidth")->setValue(0);
    // Clicked again after the width edit, so the box mode is the one selected when Apply is
    // pressed.
    windowControl<QRadioButton>("rdbBoxMode")->click();
    clickInWindow("btnApply");
    ASSERT_TRUE(waitForRunEnd());
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_TRUE(dialogs_->shown[0].text.contains("at least 1 pixel")) << dialogs_->shown[0].text.toStdString();
    EXPECT_FALSE(windowControl<QWidget>("panAction")->isVisible());
    // The refusal comes before any file is written, so the output folder holds no copy of the
    // picture.
    EXPECT_FALSE(QFileInfo::exists(folder + "/a.png"));
    EXPECT_EQ(readSetting("Preference", "ResizeBoxMode"), "fill");
    // The never-enlarge box was left at the mode's default, so no explicit value is stored for it.
    EXPECT_EQ(readSetting("Preference", "ResizeShrinkOnly"), "");  // left to the mode
}

TEST_F(SingleModePagesTest, WeightSliderAndNumberFollowEachOther) {
    open(SingleOperation::Watermark, {makePicture("a.png")});
    auto* slider = windowControl<QSlider>("tkbWaterMark");
    auto* number = windowControl<QSpinBox>("edtTran");
    number->setValue(200);
    // Both controls accept 200, and each follows the other in both directions.
    EXPECT_EQ(slider->value(), 200);
    slider->setValue(12);
    EXPECT_EQ(number->value(), 12);
    windowControl<QSpinBox>("edtOffsetX")->setValue(5);
    // Editing an offset selects the custom position, like the other edits that select their mode.
    EXPECT_TRUE(windowControl<QRadioButton>("rdbCustomPosition")->isChecked());
}

TEST_F(SingleModePagesTest, ZoomStepsFivePointsAndNeverReachesZero) {
    open(SingleOperation::Watermark, {makePicture("a.png")});
    auto* view = windowControl<gui::PreviewView>("ImageEnPreview");
    view->setImage(MakeTestPicture(40, 30));
    // A freshly loaded picture starts fitted to the view, with no fixed zoom.
    EXPECT_TRUE(view->isFitting());
    view->setZoom(23);
    QList<double> zooms;
    for (int i = 0; i < 5; ++i) {
        clickInWindow("btnZoomOut");
        zooms << view->zoom();
    }
    // Each step subtracts 5: 23 gives 18, 13, 8, then 3; another step would reach -2, so the zoom
    // stays at 3.
    EXPECT_EQ(zooms, QList<double>({18, 13, 8, 3, 3}));
    clickInWindow("btnZoomIn");
    // Zooming in from 3 adds 5, giving 8.
    EXPECT_EQ(view->zoom(), 8);
    window().close();
    form().OpenSingleMode(SingleOperation::Watermark);
    // Reopening the window resets the same view back to fitting.
    EXPECT_TRUE(view->isFitting());  // reopening fits the picture again
}

// The preview shows exactly what the run writes for the first file.
TEST_F(SingleModePagesTest, PreviewEqualsTheRunsOutput) {
    const QString mark = QDir(home()).filePath("mark.png");
    MakeTestPicture(16, 12, 7).save(mark, "PNG");
    const struct {
        SingleOperation operation;
        const char* view;
        std::function<void(SingleModeTest&)> configure;
    } cases[] = {
        {SingleOperation::DateTime, "ImageEnPreview2",
         [](SingleModeTest& t) {
             t.windowControl<QLineEdit>("edtDate")->setText("2009-05-01");
             t.windowControl<QLineEdit>("edtTime")->setText("10:30:00");
             t.windowControl<QSpinBox>("EdtOffsetX2")->setValue(3);
             t.windowControl<QSpinBox>("edtSize")->setValue(9);
         }},
        {SingleOperation::Watermark, "ImageEnPreview",
         [&mark](SingleModeTest& t) {
             t.windowControl<QLineEdit>("edtMarkBmp")->setText(mark);
             t.windowControl<QSpinBox>("edtTran")->setValue(140);
             t.windowControl<QSpinBox>("edtOffsetY")->setValue(4);
         }},
    };
    const QString first = makePicture("first.png", 64, 48);
    const QString second = makePicture("second.png", 20, 20);
    bool added = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        if (added)
            form().OpenSingleMode(c.operation);
        else
            open(c.operation, {first, second});
        // Both files are added only once; the second case reopens the window over the same task
        // list, so first.png is still the first file.
        added = true;
        // On the DateTime page, the preview checkbox and view names end in 2.
        windowControl<QCheckBox>(c.operation == SingleOperation::DateTime ? "chkPreview2" : "chkPreview")
            ->setChecked(true);
        c.configure(*this);
        auto* view = windowControl<gui::PreviewView>(c.view);
        auto* renderer = view->parent()->findChild<gui::PreviewRenderer*>();
        // Reading the image before the renderer is idle could catch a frame drawn before the last
        // settings changed.
        ASSERT_TRUE(WaitUntil([&] { return !renderer->isBusy(); }));
        const QImage shown = view->image();
        ASSERT_FALSE(shown.isNull());
        // Overwrite lets the second case's run replace the first.png written by the first case.
        setOutput(outputFolder(), "rdbOverwrite");
        runToEnd();
        const QImage written = imaging::LoadImageByExtension(QDir(outputFolder()).filePath("first.png"));
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB888), shown.convertToFormat(QImage::Format_RGB888));
        // This guards the equality above: the preview must differ from the untouched source, so
        // two unchanged copies cannot pass.
        EXPECT_NE(shown.convertToFormat(QImage::Format_RGB888),
                  imaging::LoadImageByExtension(first).convertToFormat(QImage::Format_RGB888));
        // Leaves the finished run's view before the next case reopens the settings.
        clickInWindow("btnCancel2");
    }
}

// The preview keeps the decoded first file between redraws, yet shows a file that changed on
// disk, or another first file, as it is now.
TEST_F(SingleModePagesTest, PreviewRereadsAFileThatChanged) {
    gui::PreviewRenderer renderer;
    QImage shown;
    QObject::connect(&renderer, &gui::PreviewRenderer::rendered, [&shown](const QImage& image) { shown = image; });
    const auto show = [&](const QString& file) {
        // Cleared first, so a picture left from the previous call cannot pass for a fresh render.
        shown = QImage();
        // Empty work renders the decoded file unchanged, so the result can be compared with the
        // picture as written.
        renderer.render(file, {});
        EXPECT_TRUE(WaitUntil([&] { return !renderer.isBusy(); }));
        return shown.convertToFormat(QImage::Format_RGB888);
    };
    const QString first = makePicture("first.png", 30, 20);
    const QString other = makePicture("other.png", 12, 12);
    EXPECT_EQ(show(first), MakeTestPicture(30, 20).convertToFormat(QImage::Format_RGB888));
    // Name and pixel size stay the same, so only the content changed; a cache keyed on those alone
    // would show the old picture.
    MakeTestPicture(30, 20, 9).save(first, "PNG");  // same name and size, new content
    EXPECT_EQ(show(first), MakeTestPicture(30, 20, 9).convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(show(other).size(), QSize(12, 12));
}

// A stamp of the photo's own date shows that date in the preview too, as the run draws it.
TEST_F(SingleModePagesTest, PreviewStampsThePhotosOwnDate) {
    const QString photo = makePicture("photo.png", 120, 30);
    ASSERT_EQ(RunProgram("exiftool", {"-DateTimeOriginal=2011:02:03 16:05:06", "-overwrite_original", photo}), 0);
    imaging::ops::DateStampParams params;
    // The typed text must be ignored, because usePhotoDate is set.
    params.date = QStringLiteral("typed");
    params.usePhotoDate = true;
    gui::PreviewRenderer renderer;
    QImage shown;
    QObject::connect(&renderer, &gui::PreviewRenderer::rendered, [&shown](const QImage& image) { shown = image; });
    renderer.render(photo, batch::DateStampWork(params));
    ASSERT_TRUE(WaitUntil([&] { return !renderer.isBusy(); }));
    // The expected stamp uses the photo's recorded date and time, formatted by the same helpers
    // the run uses.
    params.date = imaging::StampDateText(QDate(2011, 2, 3));
    params.time = imaging::StampTimeText(QTime(16, 5, 6));
    EXPECT_EQ(shown, imaging::ops::DrawDateStamp(imaging::LoadImageByExtension(photo), params));
}

TEST_F(SingleModePagesTest, UntickedPreviewWaitsAndTickingRedraws) {
    const QString mark = QDir(home()).filePath("mark.png");
    MakeTestPicture(8, 8, 3).save(mark, "PNG");
    // Preview=0 makes the watermark page open with its preview unticked.
    writeSettings("[Default]\nPreview=0\n");
    open(SingleOperation::Watermark, {makePicture("a.png", 32, 32)});
    auto* view = windowControl<gui::PreviewView>("ImageEnPreview");
    auto* renderer = view->parent()->findChild<gui::PreviewRenderer*>();
    windowControl<QLineEdit>("edtMarkBmp")->setText(mark);
    windowControl<QSpinBox>("edtTran")->setValue(255);
    ASSERT_TRUE(WaitUntil([&] { return !renderer->isBusy(); }));
    // The renderer is idle, yet the view is empty: the settings edits did not draw while the
    // preview was unticked.
    EXPECT_TRUE(view->image().isNull());  // nothing was drawn: the opening had no watermark file
    windowControl<QAbstractButton>("chkPreview")->click();
    // Ticking redraws with the current settings, including the watermark file set after opening.
    ASSERT_TRUE(WaitUntil([&] { return !view->image().isNull() && !renderer->isBusy(); }));
    EXPECT_EQ(view->image().pixel(12, 12), MakeTestPicture(8, 8, 3).pixel(0, 0));
}

}  // namespace
}  // namespace tolvane::test
