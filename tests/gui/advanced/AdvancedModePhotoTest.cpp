// The photo options in the advanced window: the output quality beside the output options is
// section Photo, shared with the Options dialog; the Resize filter and the photo's date reach
// the pipeline's steps, and the kept preview tells them apart.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>

#include "AdvancedModeFixture.h"
#include "core/imaging/ImageFiles.h"
#include "gui/advanced/AdvancedSettingsPage.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using imaging::ops::ResampleFilter;

class AdvancedModePhotoTest : public AdvancedModeTest {
protected:
    batch::AdvancedSteps steps() { return window().findChild<gui::AdvancedSettingsPage*>()->steps(); }
};

TEST_F(AdvancedModePhotoTest, OutputQualityIsTheStoredPhotoSectionSharedWithTheOptionsDialog) {
    writeSettings("[Photo]\nJpegQuality=60\nPngLevel=3\nTiffCompression=deflate\nAutoOrient=0\n");
    const QString source = pictures() + "/a.png";
    imaging::SaveImageByExtension(MakeTestPicture(48, 32, 2), source);
    open({source});
    EXPECT_EQ(numberIn("edtJpegQuality"), 60);
    EXPECT_EQ(numberIn("edtPngLevel"), 3);
    EXPECT_EQ(windowControl<QComboBox>("cmbTiffCompression")->currentText(), "Deflate");
    EXPECT_EQ(window().findChild<QCheckBox*>("chkAutoOrient"), nullptr);  // the Options dialog's alone

    setValue("edtJpegQuality", 40);
    tick("gpbConvert");
    auto* formats = windowControl<QComboBox>("cmbOutFormat");
    formats->setCurrentIndex(formats->findText("*.jpg", Qt::MatchContains));
    setOutput(outputFolder(), "rdbOverwrite");
    runToEnd();
    QByteArray quality;
    ASSERT_EQ(RunProgram("identify", {"-format", "%Q", QDir(outputFolder()).filePath("a.jpg")}, &quality), 0);
    EXPECT_EQ(quality.trimmed(), "40");
    EXPECT_EQ(readSetting("Photo", "JpegQuality"), "40");
    EXPECT_EQ(readSetting("Photo", "AutoOrient"), "0");  // what the window does not show stays
    clickInWindow("btnCancel2");

    // The Options dialog shows the window's value; what it saves, the next opening shows.
    click("btnOptions");
    auto* options = form().findChild<QDialog*>("TOptionForm");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->findChild<QSpinBox*>("edtJpegQuality")->value(), 40);
    options->findChild<QSpinBox*>("edtJpegQuality")->setValue(85);
    options->findChild<QAbstractButton*>("btnOk")->click();
    click("btnAdvanced");
    EXPECT_EQ(numberIn("edtJpegQuality"), 85);
}

TEST_F(AdvancedModePhotoTest, FilterAndPhotoDateReachTheStepsAndThePreviewKey) {
    open({makePicture("a.png")});
    ExpectDistinctShownAccessKeys(&window());
    tick("gpbResize");
    tick("gpbDateTime");
    const batch::AdvancedSteps nearest = steps();
    ASSERT_TRUE(nearest.resize && nearest.stamp);
    EXPECT_EQ(nearest.resize->filter, ResampleFilter::Nearest);
    EXPECT_FALSE(nearest.stamp->usePhotoDate);

    windowControl<QComboBox>("cmbFilter")->setCurrentIndex(1);
    const batch::AdvancedSteps smooth = steps();
    EXPECT_EQ(smooth.resize->filter, ResampleFilter::Smooth);
    windowControl<QCheckBox>("chkPhotoDate")->click();
    EXPECT_FALSE(windowControl<QLineEdit>("edtDate")->isEnabled());
    const batch::AdvancedSteps photoDate = steps();
    EXPECT_TRUE(photoDate.stamp->usePhotoDate);

    // The preview keeps the fixed steps' result by this key: each change must give a new one.
    const QByteArray keys[] = {batch::MakeAdvancedPipeline(nearest).fixedKey,
                               batch::MakeAdvancedPipeline(smooth).fixedKey,
                               batch::MakeAdvancedPipeline(photoDate).fixedKey};
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[1], keys[2]);
}

}  // namespace
}  // namespace tolvane::test
