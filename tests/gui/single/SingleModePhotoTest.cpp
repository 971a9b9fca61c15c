// The photo options in the single-mode window: the Resize filter and the photo's date reach
// the run's parameters and are remembered; runs encode and turn JPEGs as section Photo says
// at the moment they start.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "SingleModeFixture.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoDate.h"
#include "gui/single/DateTimePage.h"
#include "gui/single/ResizePage.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::SingleOperation;
using imaging::ops::ResampleFilter;

class SingleModePhotoTest : public SingleModeTest {
protected:
    // A q90 JPEG written by ImageMagick, so its quality is not one our writer would choose.
    QString makeJpeg(const QString& name, int width, int height) {
        const QString png = QDir(home()).filePath(name + ".png");
        const QString jpeg = QDir(pictures()).filePath(name);
        imaging::SaveImageByExtension(MakeTestPicture(width, height, 5), png);
        EXPECT_EQ(RunProgram("convert", {png, "-quality", "90", "-sampling-factor", "2x2", jpeg}), 0);
        return jpeg;
    }
    static int JpegQuality(const QString& path) {
        QByteArray out;
        EXPECT_EQ(RunProgram("identify", {"-format", "%Q", path}, &out), 0);
        return out.trimmed().toInt();
    }
    gui::ResizePage* resizePage() { return static_cast<gui::ResizePage*>(window().page(SingleOperation::Resize)); }
    gui::DateTimePage* datePage() { return static_cast<gui::DateTimePage*>(window().page(SingleOperation::DateTime)); }
};

TEST_F(SingleModePhotoTest, FilterAndPhotoDateReachTheParametersAndAreRemembered) {
    const QString picture = makePicture("a.png", 160, 40);
    ASSERT_EQ(RunProgram("exiftool", {"-DateTimeOriginal=2011:02:03 16:05:06", "-overwrite_original", picture}), 0);
    open(SingleOperation::Resize, {picture});
    ExpectDistinctShownAccessKeys(&window());
    auto* filter = windowControl<QComboBox>("cmbFilter");
    ASSERT_EQ(filter->count(), 2);
    EXPECT_EQ(filter->itemText(0), "Nearest");
    EXPECT_EQ(filter->itemText(1), "Smooth");
    EXPECT_EQ(resizePage()->params().filter, ResampleFilter::Nearest);
    filter->setCurrentIndex(1);
    EXPECT_EQ(resizePage()->params().filter, ResampleFilter::Smooth);

    form().OpenSingleMode(SingleOperation::DateTime);
    ExpectDistinctShownAccessKeys(&window());
    auto* photoDate = windowControl<QCheckBox>("chkPhotoDate");
    EXPECT_EQ(photoDate->text(), "Use the &date the photo was taken");
    EXPECT_FALSE(datePage()->params().usePhotoDate);
    photoDate->click();
    EXPECT_TRUE(datePage()->params().usePhotoDate);
    for (const char* typed : {"edtDate", "edtTime", "btnDate"})
        EXPECT_FALSE(windowControl<QWidget>(typed)->isEnabled()) << typed;
    setOutput(outputFolder(), "rdbOverwrite");
    imaging::ops::DateStampParams expected = datePage()->params();
    runToEnd();  // Apply stores every page's settings
    // The run stamped the photo's own date, not the typed one.
    expected.date = imaging::StampDateText(QDate(2011, 2, 3));
    expected.time = imaging::StampTimeText(QTime(16, 5, 6));
    EXPECT_EQ(imaging::LoadImageByExtension(QDir(outputFolder()).filePath("a.png")),
              imaging::ops::DrawDateStamp(imaging::LoadImageByExtension(picture), expected));
    EXPECT_EQ(readSetting("Preference", "ResizeFilter"), "smooth");
    EXPECT_EQ(readSetting("Preference", "DateTimeFromPhoto"), "1");

    closeForm();
    open(SingleOperation::DateTime, {picture});
    EXPECT_TRUE(windowControl<QCheckBox>("chkPhotoDate")->isChecked());
    EXPECT_FALSE(windowControl<QLineEdit>("edtDate")->isEnabled());
    EXPECT_EQ(windowControl<QComboBox>("cmbFilter")->currentIndex(), 1);
    windowControl<QCheckBox>("chkPhotoDate")->click();  // off again: the typed date counts
    EXPECT_TRUE(windowControl<QLineEdit>("edtDate")->isEnabled());
    EXPECT_FALSE(datePage()->params().usePhotoDate);

    // An unknown stored filter name gives Nearest.
    closeForm();
    writeSettings("[Preference]\nResizeFilter=bicubic\n");
    open(SingleOperation::Resize, {picture});
    EXPECT_EQ(resizePage()->params().filter, ResampleFilter::Nearest);
}

// The quality is read when Apply is pressed, not when the window was made.
TEST_F(SingleModePhotoTest, EachRunEncodesAsSectionPhotoSaysWhenItStarts) {
    const QString source = makeJpeg("photo.jpg", 64, 48);
    open(SingleOperation::Resize, {source});
    windowControl<QSpinBox>("edtPercentage")->setValue(100);
    setOutput(outputFolder(), "rdbOverwrite");
    qint64 previousSize = 0;
    for (const int quality : {40, 95}) {
        writeSettings(QStringLiteral("[Photo]\nJpegQuality=%1\n").arg(quality).toLatin1());
        runToEnd();
        clickInWindow("btnCancel2");
        form().OpenSingleMode(SingleOperation::Resize);
        const QString written = QDir(outputFolder()).filePath("photo.jpg");
        EXPECT_EQ(JpegQuality(written), quality);
        EXPECT_GT(QFileInfo(written).size(), previousSize);
        previousSize = QFileInfo(written).size();
    }
}

// Keep metadata, as section Photo says: the camera's tags reach the output or do not.
TEST_F(SingleModePhotoTest, RunsKeepTheMetadataWhenSectionPhotoSaysSo) {
    const QString source = makeJpeg("tagged.jpg", 64, 48);
    ASSERT_EQ(RunProgram("exiftool", {"-Make=Harbour Optics", "-overwrite_original", source}), 0);
    open(SingleOperation::Resize, {source});
    windowControl<QSpinBox>("edtPercentage")->setValue(50);
    setOutput(outputFolder(), "rdbOverwrite");
    for (const bool keep : {true, false}) {
        writeSettings(QStringLiteral("[Photo]\nKeepMetadata=%1\n").arg(int(keep)).toLatin1());
        runToEnd();
        clickInWindow("btnCancel2");
        form().OpenSingleMode(SingleOperation::Resize);
        QByteArray make;
        RunProgram("exiftool", {"-s3", "-Make", QDir(outputFolder()).filePath("tagged.jpg")}, &make);
        EXPECT_EQ(make.trimmed(), keep ? "Harbour Optics" : "") << keep;
    }
}

// A quarter turn of a JPEG whose size fits its blocks keeps the file's own quality and gives
// jpegtran's pixels when lossless turns are on; with them off it is decoded and encoded anew.
TEST_F(SingleModePhotoTest, RotateOfAJpegIsLosslessWhenTheOptionIsOn) {
    const QString source = makeJpeg("turn.jpg", 64, 32);
    const QString reference = QDir(home()).filePath("reference.jpg");
    ASSERT_EQ(RunProgram("jpegtran", {"-perfect", "-rotate", "90", "-outfile", reference, source}), 0);
    open(SingleOperation::Rotate, {source});
    windowControl<QSpinBox>("edtAngle")->setValue(90);
    windowControl<QAbstractButton>("rdbClock")->click();
    setOutput(outputFolder(), "rdbOverwrite");
    for (const bool lossless : {true, false}) {
        SCOPED_TRACE(lossless ? "lossless" : "pixels");
        writeSettings(QStringLiteral("[Photo]\nLosslessTurns=%1\nJpegQuality=75\n").arg(int(lossless)).toLatin1());
        runToEnd();
        clickInWindow("btnCancel2");
        form().OpenSingleMode(SingleOperation::Rotate);
        const QString written = QDir(outputFolder()).filePath("turn.jpg");
        EXPECT_EQ(JpegQuality(written), lossless ? 90 : 75);
        const QImage result = imaging::LoadImageByExtension(written);
        ASSERT_EQ(result.size(), QSize(32, 64));
        EXPECT_EQ(result == imaging::LoadImageByExtension(reference), lossless);
    }
}

// A quarter turn that cannot be lossless for the size (4:2:0 blocks are 16 x 16; 40 rows are
// not whole blocks) is encoded at the photo's own quality, not the default, and the row says
// so; with trimming on, the partial blocks are cut off and the turn stays lossless.
TEST_F(SingleModePhotoTest, ATurnThatCannotBeLosslessKeepsTheQualityOrTrims) {
    const QString source = makeJpeg("odd.jpg", 70, 40);
    const QString reference = QDir(home()).filePath("trimmed.jpg");
    ASSERT_EQ(RunProgram("jpegtran", {"-trim", "-rotate", "90", "-outfile", reference, source}), 0);
    open(SingleOperation::Rotate, {source});
    windowControl<QSpinBox>("edtAngle")->setValue(90);
    windowControl<QAbstractButton>("rdbClock")->click();
    setOutput(outputFolder(), "rdbOverwrite");
    const QString written = QDir(outputFolder()).filePath("odd.jpg");
    const struct {
        const char* settings;
        QSize size;
        int quality;
        const char* status;
    } cases[] = {
        {"", {40, 70}, 90, "Done (re-encoded at quality 90, no lossless turn possible)"},
        {"JpegQuality=60\n", {40, 70}, 60, "Done (re-encoded at quality 60, no lossless turn possible)"},
        {"TrimPartialBlocks=1\n", {32, 70}, 90, "Done (turned without loss, partial edge blocks trimmed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(QByteArray("[Photo]\n") + c.settings);
        runToEnd();
        EXPECT_EQ(statuses(), QStringList{QString::fromLatin1(c.status)});
        clickInWindow("btnCancel2");
        form().OpenSingleMode(SingleOperation::Rotate);
        EXPECT_EQ(JpegQuality(written), c.quality);
        const QImage result = imaging::LoadImageByExtension(written);
        EXPECT_EQ(result.size(), c.size);
        if (c.size.width() == 32) {
            EXPECT_EQ(result, imaging::LoadImageByExtension(reference));
        }
    }
}

}  // namespace
}  // namespace tolvane::test
