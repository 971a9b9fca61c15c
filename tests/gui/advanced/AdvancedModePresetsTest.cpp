// Presets of the advanced window: a preset saved in the window writes from the command line
// what the window's own run writes, and the menu's commands ask through the dialog service.

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QSpinBox>

#include "AdvancedModeFixture.h"
#include "core/imaging/ImageFiles.h"
#include "core/settings/PresetStore.h"
#include "gui/advanced/AdvancedSettingsPage.h"
#include "gui/advanced/PresetsButton.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

// Writes a seeded test picture in the format named by the file's extension and returns its path.
QString SavePicture(const QString& folder, const QString& name, QSize size, int seed) {
    const QString path = QDir(folder).filePath(name);
    imaging::SaveImageByExtension(MakeTestPicture(size.width(), size.height(), seed), path);
    return path;
}

class AdvancedModePresetsTest : public AdvancedModeTest {
protected:
    gui::PresetsButton* presets() { return window().settingsPage()->presets(); }
    bool ticked(const char* group) { return windowControl<QGroupBox>(group)->isChecked(); }
    // Searches every dialog recorded by the scripted dialog service for one of the given kind
    // whose text contains the given part.
    bool shownContaining(const QString& kind, const QString& part) const {
        for (const ScriptedDialogs::Shown& shown : dialogs_->shown)
            if (shown.kind == kind && shown.text.contains(part)) return true;
        return false;
    }
};

// Sets up every step, saves it as a preset, runs the window, then runs the command line with that
// preset alone; both output folders must hold identical bytes.
TEST_F(AdvancedModePresetsTest, APresetSavedInTheWindowRunsIdenticallyFromTheCommandLine) {
    const QString mark = SavePicture(pictures(), "mark.png", {24, 16}, 7);
    const QStringList sources = {SavePicture(pictures(), "first.png", {120, 90}, 3),
                                 SavePicture(pictures(), "second.jpg", {64, 80}, 4)};
    open(sources);
    tick("gpbRotate");
    setValue("edtAngle", 30.5);
    clickInWindow("rdbAnticlock");
    tick("gpbCrop");
    setText("edtCropRatio", "4:3");
    windowControl<QComboBox>("cmbCropAnchor")->setCurrentText("top-left");
    tick("gpbResize");
    setValue("edtPercentage", 150);
    tick("gpbCanvas");
    setText("edtCanvasRatio", "16:9");
    setText("edtCanvasColor", "204060");
    // The photo's own date, so that both runs stamp the same text whenever they run.
    tick("gpbDateTime");
    // The photo date is used instead of the clock, so the window run and the command-line run
    // stamp the same text.
    clickInWindow("chkPhotoDate");
    setValue("edtSize", 14);
    tick("gpbWatermark");
    setText("edtMarkBmp", mark);
    setValue("edtTran", 120);
    tick("gpbConvert");
    windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(0);
    const QString fromWindow = outputFolder("window");
    setOutput(fromWindow, "rdbOverwrite");
    // The save-as prompt takes its answer from this queue.
    dialogs_->texts = {QStringLiteral("every step")};
    presets()->saveAs();
    // Saving writes exactly one preset before the run starts, so the command line finds it by
    // name.
    ASSERT_EQ(settings::PresetNames(), QStringList{"every step"});
    runToEnd();
    ASSERT_EQ(statuses(), (QStringList{"Done", "Done"}));

    const QString fromCli = outputFolder("cli");
    QByteArray out, err;
    // Only the preset name, the output folder and the sources are passed. The run must exit with
    // 0, and its error output is shown on failure.
    ASSERT_EQ(RunCli(QStringList{"process", "--preset", "every step", "-o", fromCli, "--quiet"} + sources, &out, &err),
              0)
        << err.toStdString();
    // Convert with the first format turns both sources into .bmp names.
    ASSERT_EQ(FilesIn(fromWindow), (QStringList{"first.bmp", "second.bmp"}));
    EXPECT_EQ(FilesIn(fromCli), FilesIn(fromWindow));
    // Byte-for-byte comparison, so the two runs must agree on every pixel and on the file
    // encoding.
    for (const QString& name : FilesIn(fromWindow))
        EXPECT_EQ(ReadBytes(QDir(fromWindow).filePath(name)), ReadBytes(QDir(fromCli).filePath(name)))
            << name.toStdString();
}

TEST_F(AdvancedModePresetsTest, MenuCommandsAskThroughTheDialogServiceAndLoadFillsTheWindow) {
    open({SavePicture(pictures(), "a.png", {20, 10}, 1)});
    const QStringList actions = {"actPresetSaveAs", "actPresetRename", "actPresetDelete", "actPresetExport",
                                 "actPresetImport"};
    for (const QString& name : actions)
        EXPECT_NE(presets()->menu()->findChild<QAction*>(name), nullptr) << name.toStdString();

    tick("gpbResize");
    setValue("edtWidth", 321);
    setOutput(outputFolder("kept"), "rdbIgnore");
    // The first save stores "small"; the second save, with an unsafe name, must be refused.
    dialogs_->texts = {QStringLiteral("small")};
    presets()->saveAs();
    // A name that is no safe file name is refused with a reason, and nothing is written.
    dialogs_->texts = {QStringLiteral("../small")};
    presets()->saveAs();
    EXPECT_TRUE(shownContaining("information", "cannot name a preset"));
    EXPECT_EQ(settings::PresetNames(), QStringList{"small"});

    // Every step is unticked and other values are set, so the load below must restore the preset's
    // values, not leave them in place.
    window().settingsPage()->untickAll();
    setValue("edtWidth", 999);
    setOutput(outputFolder("other"), "rdbOverwrite");
    presets()->loadNamed("small");
    EXPECT_TRUE(ticked("gpbResize"));
    EXPECT_FALSE(ticked("gpbRotate"));
    EXPECT_EQ(numberIn("edtWidth"), 321);
    // A preset also carries the output folder and the overwrite policy, not only the step
    // settings.
    EXPECT_EQ(window().settingsPage()->preset().outputFolder, outputFolder("kept"));
    EXPECT_EQ(window().settingsPage()->preset().overwritePolicy, settings::OverwritePolicy::Ignore);

    // Rename takes two answers in order: "small", then "tiny", which ends up as the only name.
    dialogs_->texts = {QStringLiteral("small"), QStringLiteral("tiny")};
    presets()->rename();
    EXPECT_EQ(settings::PresetNames(), QStringList{"tiny"});

    // Export writes to the path the save dialog returns; the text names the preset to export.
    dialogs_->savePath = QDir(pictures()).filePath("tiny.ini");
    dialogs_->texts = {QStringLiteral("tiny")};
    presets()->exportPreset();
    dialogs_->texts = {QStringLiteral("tiny")};
    // The text picks the preset to delete, and the queued true answers the confirmation.
    dialogs_->answers = {true};
    presets()->remove();
    EXPECT_TRUE(settings::PresetNames().isEmpty());
    // Importing the exported file brings "tiny" back.
    dialogs_->filesToOpen = {QDir(pictures()).filePath("tiny.ini")};
    presets()->importPreset();
    EXPECT_EQ(settings::PresetNames(), QStringList{"tiny"});
    // Imported again, the taken name is asked for anew.
    dialogs_->texts = {QStringLiteral("tiny again")};
    presets()->importPreset();
    EXPECT_TRUE(shownContaining("text", "A preset called \"tiny\" exists already."));
    EXPECT_EQ(settings::PresetNames(), (QStringList{"tiny", "tiny again"}));

    // A file that is not a preset is refused, naming it.
    dialogs_->filesToOpen = {QDir(pictures()).filePath("a.png")};
    // An image file is refused with an error that names it, and the preset list stays as it was.
    presets()->importPreset();
    EXPECT_TRUE(shownContaining("error", "a.png is not a preset"));
    EXPECT_EQ(settings::PresetNames(), (QStringList{"tiny", "tiny again"}));
}

}  // namespace
}  // namespace tolvane::test
