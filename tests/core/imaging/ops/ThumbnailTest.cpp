// The package thumbnail: frames at their exact coordinates, the picture inside, the
// button-face background.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/ops/Thumbnail.h"
#include "core/imaging/ops/Zoom.h"

using namespace tolvane::imaging::ops;

namespace {

// These are the frame colours of the expected layout, kFace for the background passed in, and kRed
// for the picture so that it differs from all three.
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kFace(0xF0, 0xF0, 0xF0);
const QColor kRed(220, 20, 20);

QImage Filled(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(color);
    return image;
}

// What a thumbnail should hold at each pixel, drawn from the frame rules independently:
// the sunken frame (x, y, w, h) and the picture rectangle [left, right) x [top, bottom).
QColor Expected(int x, int y, QRect frame, QRect picture) {
    // This is the outer raised border of the 80 x 80 tile: the top row and left column are white,
    // the bottom row and right column grey. The order of the checks gives the top-right corner to
    // white and the bottom-left corner to grey.
    if (y == 0 && x >= 1) return kWhite;
    if (x == 0 && y <= 78) return kWhite;
    if (y == 79 && x <= 78) return kGrey;
    if (x == 79 && y >= 1) return kGrey;
    const int fx = frame.x(), fy = frame.y(), fw = frame.width(), fh = frame.height();
    // The sunken frame around the picture is lit the other way: grey on the top and left, white on
    // the bottom and right. Its far edges lie at fx + fw and fy + fh.
    if (y == fy && x >= fx + 1 && x <= fx + fw) return kGrey;
    if (x == fx && y >= fy && y <= fy + fh - 1) return kGrey;
    if (y == fy + fh && x >= fx && x <= fx + fw - 1) return kWhite;
    if (x == fx + fw && y >= fy + 1 && y <= fy + fh) return kWhite;
    if (picture.contains(x, y)) return kRed;
    return kFace;
}

}  // namespace

TEST(Thumbnail, FramesAndPictureAtTheirCoordinates) {
    struct Case {
        QSize source;
        QRect frame;    // x, y, w, h as DrawFrame3D takes them
        QRect picture;  // left, top, width, height
    };
    const Case cases[] = {
        {{200, 100}, {7, 23, 64, 33}, {8, 24, 63, 32}},
        {{100, 200}, {23, 7, 33, 64}, {24, 8, 32, 63}},
        {{50, 50}, {7, 7, 65, 64}, {8, 8, 64, 63}},
        {{1, 300}, {39, 7, 1, 64}, {40, 8, 0, 63}},  // t = 0: an empty picture
    };
    for (const Case& c : cases) {
        const QImage thumbnail = MakeThumbnail(Filled(c.source.width(), c.source.height(), kRed), kFace);
        ASSERT_EQ(thumbnail.size(), QSize(80, 80));
        ASSERT_EQ(thumbnail.format(), QImage::Format_BGR888);
        int wrong = 0;
        // Every pixel is compared, but ++wrong < 5 reports only the first four mismatches; the
        // full count goes to the check below.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (thumbnail.pixelColor(x, y) != Expected(x, y, c.frame, c.picture) && ++wrong < 5)
                    ADD_FAILURE() << c.source.width() << "x" << c.source.height() << " at " << x << "," << y;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Thumbnail, ScalesSmoothlyAndReadsFiles) {
    // A fine black and white checkerboard averages to grey instead of aliasing.
    QImage checker(640, 320, QImage::Format_Grayscale8);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x) checker.scanLine(y)[x] = ((x + y) & 1) ? 255 : 0;
    // (40, 40) lies in the picture. Picking single source pixels would give pure black or white
    // there, while smoothing gives about 128.
    const QColor middle = MakeThumbnail(checker, kFace).pixelColor(40, 40);
    EXPECT_NEAR(middle.red(), 128, 2);

    QTemporaryDir folder;
    const QString bitmap = folder.filePath("Photo.BMP");
    tolvane::imaging::SaveImageByExtension(Filled(120, 90, kRed), bitmap);
    // Here a file path is passed instead of an image, so MakeThumbnail loads the file itself.
    const QImage fromFile = MakeThumbnail(bitmap, kFace);
    EXPECT_EQ(fromFile.pixelColor(40, 40), kRed);
    EXPECT_EQ(fromFile.pixelColor(7, 16), kGrey);  // 120 x 90: t = 48, o = 8, frame at (7, 15)
    const QString jpeg = folder.filePath("Photo.JPEG");
    tolvane::imaging::SaveImageByExtension(Filled(90, 120, kRed), jpeg);
    const QImage fromJpeg = MakeThumbnail(jpeg, kFace);
    // JPEG is lossy, so the colour is checked to within 8 rather than exactly.
    EXPECT_NEAR(fromJpeg.pixelColor(40, 40).red(), kRed.red(), 8);
    EXPECT_EQ(fromJpeg.pixelColor(15, 7), kGrey);  // 90 x 120: frame at (15, 7)

    const QString missing = folder.filePath("missing.bmp");
    // The call must throw a FileError whose message names the file; returning without one reaches
    // ADD_FAILURE.
    try {
        MakeThumbnail(missing, kFace);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const tolvane::FileError& e) {
        EXPECT_TRUE(e.message().contains("missing.bmp")) << e.message().toStdString();
    }
}

TEST(Thumbnail, JpegNames) {
    // Only a final .jpg or .jpeg counts, in any case. A directory named like one does not count,
    // and neither do .jpe, .jfif or a bare jpg.
    for (const char* name : {"a.jpg", "B.JPG", "c.Jpeg", "dir.bmp/x.jpeg"})
        EXPECT_TRUE(IsJpegName(QString::fromUtf8(name))) << name;
    for (const char* name : {"a.bmp", "jpg", "a.jpg.png", "a.jpe", "a.jfif", "dir.jpg/file"})
        EXPECT_FALSE(IsJpegName(QString::fromUtf8(name))) << name;
}

TEST(Zoom, StepsOfFiveNeverAtOrBelowZero) {
    // Each step down takes 5 off. From 3 the next step would reach -2, so 3 stays.
    double zoom = 23;
    for (double expected : {18.0, 13.0, 8.0, 3.0, 3.0}) {
        zoom = NextZoom(zoom, false);
        EXPECT_EQ(zoom, expected);
    }
    // 5 would drop to 0, so it stays. Steps up keep the fraction, so 37.5 goes to 42.5.
    EXPECT_EQ(NextZoom(5, false), 5);
    EXPECT_EQ(NextZoom(37.5, true), 42.5);
}
