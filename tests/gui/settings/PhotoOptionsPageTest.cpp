// The Options dialog's "Photo" page: section Photo shown at each showing, written by OK and
// left alone by Cancel; and "Apply EXIF orientation" deciding how the windows show photos.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSpinBox>
#include <QTabWidget>

#include "OptionsFixture.h"
#include "core/imaging/ImageFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/PhotoSettings.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailBuilder.h"

namespace tolvane::test {
namespace {

class PhotoOptionsPageTest : public OptionsTest {
protected:
    // stored reads section Photo from the file, and shown rebuilds the same structure from the
    // page's controls, so the two compare directly.
    imaging::PhotoOptions stored() { return settings::LoadPhotoOptions(settings::IniFile(iniPath())); }
    imaging::PhotoOptions shown() {
        imaging::PhotoOptions options;
        options.encode.jpegQuality = option<QSpinBox>("edtJpegQuality")->value();
        // Chosen is derived as it is from the file: true only when the value differs from the
        // quality in a default EncodeOptions. For example, 33 counts as chosen and the default
        // does not.
        options.encode.jpegQualityChosen = options.encode.jpegQuality != imaging::EncodeOptions{}.jpegQuality;
        options.encode.jpegProgressive = option<QCheckBox>("chkProgressive")->isChecked();
        options.encode.pngLevel = option<QSpinBox>("edtPngLevel")->value();
        // The combo shows captions such as "Automatic" or "PackBits". Lower-casing them and
        // changing "automatic" to "auto" gives the names that TiffCompressionFromName takes. The
        // result is dereferenced, so every entry must map to a name.
        options.encode.tiffCompression = *settings::TiffCompressionFromName(
            option<QComboBox>("cmbTiffCompression")->currentText().toLower().replace("automatic", "auto"));
        options.encode.webpQuality = option<QSpinBox>("edtWebpQuality")->value();
        options.encode.webpLossless = option<QCheckBox>("chkWebpLossless")->isChecked();
        options.encode.avifQuality = option<QSpinBox>("edtAvifQuality")->value();
        options.encode.avifSpeed = option<QSpinBox>("edtAvifSpeed")->value();
        options.encode.heifQuality = option<QSpinBox>("edtHeifQuality")->value();
        options.encode.jxlQuality = option<QSpinBox>("edtJxlQuality")->value();
        options.encode.jxlLossless = option<QCheckBox>("chkJxlLossless")->isChecked();
        options.encode.jxlLosslessJpeg = option<QCheckBox>("chkJxlLosslessJpeg")->isChecked();
        options.read.autoOrient = option<QCheckBox>("chkAutoOrient")->isChecked();
        options.losslessTurns = option<QCheckBox>("chkLosslessTurns")->isChecked();
        options.trimPartialBlocks = option<QCheckBox>("chkTrimPartialBlocks")->isChecked();
        options.keepMetadata = option<QCheckBox>("chkKeepMetadata")->isChecked();
        return options;
    }
    // Sets every control of the page to something other than the stored values.
    void editEverything() {
        // Each value differs from what the file gives, for example a JPEG quality of 33 instead of
        // 60 and a PNG level of 9 instead of 4.
        option<QSpinBox>("edtJpegQuality")->setValue(33);
        option<QCheckBox>("chkProgressive")->click();
        option<QSpinBox>("edtPngLevel")->setValue(9);
        option<QComboBox>("cmbTiffCompression")->setCurrentText("PackBits");
        option<QSpinBox>("edtWebpQuality")->setValue(41);
        option<QSpinBox>("edtAvifQuality")->setValue(42);
        option<QSpinBox>("edtAvifSpeed")->setValue(9);
        option<QSpinBox>("edtHeifQuality")->setValue(43);
        option<QSpinBox>("edtJxlQuality")->setValue(44);
        // click toggles, so each box ends up opposite to the state it showed, whatever that was.
        for (const char* box : {"chkAutoOrient", "chkLosslessTurns", "chkTrimPartialBlocks", "chkKeepMetadata",
                                "chkWebpLossless", "chkJxlLossless", "chkJxlLosslessJpeg"})
            option<QCheckBox>(box)->click();
    }
};

TEST_F(PhotoOptionsPageTest, OkWritesThePageAndCancelDoesNot) {
    // Six keys are set, and fromFile starts from default options and changes only those six, so
    // any other key read wrongly shows up as a mismatch.
    WriteBytes(iniPath(),
               "[Photo]\nJpegQuality=60\nPngLevel=4\nTiffCompression=deflate\nKeepMetadata=0\n"
               "AvifSpeed=2\nJxlLossless=1\n");
    imaging::PhotoOptions fromFile;
    fromFile.encode.jpegQuality = 60;
    fromFile.encode.jpegQualityChosen = true;  // not the default
    fromFile.encode.pngLevel = 4;
    fromFile.encode.tiffCompression = imaging::TiffCompression::Deflate;
    fromFile.keepMetadata = false;
    fromFile.encode.avifSpeed = 2;
    fromFile.encode.jxlLossless = true;
    ASSERT_EQ(stored(), fromFile);

    openOptions();
    auto* pages = option<QTabWidget>("pgcOptions");
    EXPECT_EQ(pages->tabText(2), "Photo");
    // On every page, the access keys shown must not repeat.
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        ExpectDistinctShownAccessKeys(&dialog());
    }
    EXPECT_EQ(shown(), fromFile);
    // The dialog still fits a 1024 x 768 screen with its frame.
    EXPECT_LE(dialog().sizeHint().width(), 1000);
    EXPECT_LE(dialog().sizeHint().height(), 700);

    editEverything();
    const imaging::PhotoOptions edited = shown();
    const QByteArray before = ReadBytes(iniPath());
    // Cancel must leave the file byte for byte as it was.
    press("btnCancel");
    EXPECT_EQ(ReadBytes(iniPath()), before);
    openOptions();
    EXPECT_EQ(shown(), fromFile);  // each showing reads the file again

    editEverything();
    press("btnOk");
    EXPECT_FALSE(dialog().isVisible());
    // OK stores exactly what the controls showed. The checks below confirm the toggles:
    // KeepMetadata=0 becomes true and JxlLossless=1 becomes false.
    EXPECT_EQ(stored(), edited);
    EXPECT_EQ(edited.encode.jpegQuality, 33);
    EXPECT_EQ(edited.encode.tiffCompression, imaging::TiffCompression::PackBits);
    EXPECT_TRUE(edited.keepMetadata);
    EXPECT_EQ(edited.encode.avifSpeed, 9);
    EXPECT_FALSE(edited.encode.jxlLossless);
    EXPECT_TRUE(edited.trimPartialBlocks);
}

// Sizes in the task list, thumbnails and the preview are upright while the option is on, as
// stored after OK turns it off; the preview shown then reads its file again.
TEST_F(PhotoOptionsPageTest, OrientationOptionDecidesHowPhotosAreShown) {
    // Saves a 40x30 picture and has exiftool set EXIF orientation 6, a quarter turn, so an upright
    // view swaps the sides to 30x40.
    const auto makeTurnedPhoto = [this](const QString& name) {
        const QString path = pictures() + "/" + name;
        imaging::SaveImageByExtension(MakeTestPicture(40, 30, 3), path);
        EXPECT_EQ(RunProgram("exiftool", {"-n", "-Orientation=6", "-overwrite_original", path}), 0);
        return path;
    };
    // Runs a ThumbnailBuilder and pumps events until it finishes or 20 seconds pass. It returns
    // the size from the last result, or an empty size if no result came.
    const auto thumbnailSize = [](const QString& path) {
        gui::ThumbnailBuilder builder;
        QSize size;
        bool finished = false;
        QObject::connect(&builder, &gui::ThumbnailBuilder::resultReady,
                         [&](const gui::ThumbnailResult& result) { size = result.thumbnail.picture.size(); });
        QObject::connect(&builder, &gui::ThumbnailBuilder::finished, [&] { finished = true; });
        // The 80x80 box is larger than the 40x30 picture, so only the orientation decides the size
        // of the thumbnail.
        builder.start({path}, QSize(80, 80));
        const QDeadlineTimer deadline(20000);
        while (!finished && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return size;
    };
    struct Case {
        bool autoOrient;
        const char* sizeText;
        QSize thumbnail;
    };
    const QString previewed = makeTurnedPhoto("previewed.jpg");
    // The preview is loaded once, before the loop. After each OK it must read the same file again,
    // so its size follows the option.
    form().preview()->loadFile(previewed);
    // The first pass turns the option on and expects upright sides of 30 by 40; the second turns
    // it off and expects the stored 40 by 30.
    for (const Case& c : {Case{true, "30 * 40", QSize(30, 40)}, Case{false, "40 * 30", QSize(40, 30)}}) {
        SCOPED_TRACE(c.autoOrient);
        openOptions();
        // The box is clicked only when its state differs from the case, because click toggles it.
        if (option<QCheckBox>("chkAutoOrient")->isChecked() != c.autoOrient)
            option<QCheckBox>("chkAutoOrient")->click();
        press("btnOk");
        // Each pass uses a new file name, so the task list gains a new entry for each case.
        const QString photo = makeTurnedPhoto(c.autoOrient ? "upright.jpg" : "stored.jpg");
        gui::TaskList* list = form().taskList();
        ASSERT_TRUE(list->AddFileToTaskList(photo));
        // The last row is the entry just added.
        EXPECT_EQ(list->cellText(list->entryCount() - 1, gui::TaskList::kSize), c.sizeText);
        EXPECT_EQ(thumbnailSize(photo), c.thumbnail);
        // The preview size is polled rather than checked once.
        EXPECT_TRUE(WaitUntil([&] { return form().preview()->image().size() == c.thumbnail; }));
    }
}

}  // namespace
}  // namespace tolvane::test
