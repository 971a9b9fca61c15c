// Photos turned upright by their EXIF orientation on reading, with the tag written by
// exiftool: every orientation against the tag's own definition, the reduced read and the
// header size, and the option that keeps the stored pixels; JPEG, PNG and TIFF.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using tolvane::test::RunProgram;

// Makes a 48 x 32 JPEG tagged with `orientation` (exiftool writes the tag).
QString MakeTaggedJpeg(const QString& folder, int orientation) {
    const QString path = folder + QStringLiteral("/o%1.jpg").arg(orientation);
    SaveImageByExtension(tolvane::test::MakeTestPicture(48, 32, 5), path);
    QByteArray err;
    EXPECT_EQ(
        RunProgram("exiftool", {"-n", QStringLiteral("-Orientation=%1").arg(orientation), "-overwrite_original", path},
                   nullptr, &err),
        0)
        << err.toStdString();
    return path;
}

// Where the upright pixel (x, y) of a W x H stored image comes from, as the EXIF standard
// defines each orientation (the stored row 0 / column 0 sides).
QPoint StoredPoint(int orientation, int x, int y, int w, int h) {
    switch (orientation) {
        case 2:
            return {w - 1 - x, y};
        case 3:
            return {w - 1 - x, h - 1 - y};
        case 4:
            return {x, h - 1 - y};
        case 5:
            return {y, x};
        case 6:
            return {y, h - 1 - x};
        case 7:
            return {w - 1 - y, h - 1 - x};
        case 8:
            return {w - 1 - y, x};
        default:
            return {x, y};
    }
}

TEST(Orientation, EveryOrientationReadsUpright) {
    QTemporaryDir dir;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString path = MakeTaggedJpeg(dir.path(), orientation);
        const QImage stored = LoadImageByExtension(path, ReadOptions{false});
        const QImage upright = LoadImageByExtension(path);
        const bool swaps = orientation >= 5;
        ASSERT_EQ(upright.size(), swaps ? stored.size().transposed() : stored.size()) << orientation;
        bool same = true;
        for (int y = 0; y < upright.height() && same; ++y)
            for (int x = 0; x < upright.width() && same; ++x)
                same = upright.pixel(x, y) ==
                       stored.pixel(StoredPoint(orientation, x, y, stored.width(), stored.height()));
        EXPECT_TRUE(same) << "orientation " << orientation;

        const ImageInfo info = ReadImageInfo(path);
        EXPECT_EQ(QSize(info.width, info.height), upright.size()) << orientation;
        const ImageInfo asStored = ReadImageInfo(path, ReadOptions{false});
        EXPECT_EQ(QSize(asStored.width, asStored.height), stored.size()) << orientation;

        QSize fullSize;
        const QImage preview = LoadImageReduced(path, QSize(8, 8), &fullSize);
        EXPECT_EQ(fullSize, upright.size()) << orientation;
        EXPECT_EQ(preview.width() > preview.height(), upright.width() > upright.height()) << orientation;
    }
}

TEST(Orientation, OddOrDamagedTagsStillRead) {
    QTemporaryDir dir;
    const QString path = MakeTaggedJpeg(dir.path(), 1);
    const QImage stored = LoadImageByExtension(path, ReadOptions{false});
    // An out-of-range value; then an EXIF segment cut short inside its directory.
    ASSERT_EQ(RunProgram("exiftool", {"-n", "-Orientation=9", "-overwrite_original", path}), 0);
    EXPECT_EQ(LoadImageByExtension(path), stored);
    MakeTaggedJpeg(dir.path(), 6);
    QByteArray bytes = tolvane::test::ReadBytes(dir.path() + "/o6.jpg");
    const int tiff = bytes.indexOf("Exif");
    ASSERT_GT(tiff, 0);
    bytes.replace(tiff + 14, 2, QByteArray("\xFF\xFF", 2));  // IFD0 claims 65535 entries
    tolvane::test::WriteBytes(path, bytes);
    EXPECT_FALSE(LoadImageByExtension(path).isNull());  // whichever way up, never a failure
}

// PNG records the orientation in its eXIf chunk, TIFF in its own Orientation tag (exiftool
// writes both). A CMYK TIFF goes through libtiff's RGBA reader, which must deliver the rows
// as stored like the other paths, or the turn is done twice.
TEST(Orientation, PngAndTiffReadUpright) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.ppm");
    ASSERT_TRUE(tolvane::test::MakeTestPicture(48, 32, 7).save(picture, "PPM"));
    struct Case {
        const char* file;
        QStringList convertOptions;
    };
    const Case cases[] = {{"o.png", {}}, {"o.tif", {}}, {"cmyk.tif", {"-colorspace", "CMYK"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        ASSERT_EQ(RunProgram("convert", QStringList{picture} + c.convertOptions + QStringList{path}), 0);
        const QImage plain = LoadImageByExtension(path);
        ASSERT_EQ(RunProgram("exiftool", {"-n", "-Orientation=6", "-overwrite_original", path}), 0);
        const QImage stored = LoadImageByExtension(path, ReadOptions{false});
        EXPECT_EQ(stored, plain);  // without the option, the pixels as stored
        const QImage upright = LoadImageByExtension(path);
        ASSERT_EQ(upright.size(), QSize(32, 48));
        bool same = true;
        for (int y = 0; y < upright.height() && same; ++y)
            for (int x = 0; x < upright.width() && same; ++x)
                same = upright.pixel(x, y) == stored.pixel(StoredPoint(6, x, y, stored.width(), stored.height()));
        EXPECT_TRUE(same);
        const ImageInfo info = ReadImageInfo(path);
        EXPECT_EQ(QSize(info.width, info.height), QSize(32, 48));
        const ImageInfo asStored = ReadImageInfo(path, ReadOptions{false});
        EXPECT_EQ(QSize(asStored.width, asStored.height), QSize(48, 32));
    }
}

}  // namespace
}  // namespace tolvane::imaging
