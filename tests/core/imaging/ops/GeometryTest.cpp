// Quarter turns, mirrors and free rotation: exact permutations for every depth, and the
// grown 24-bit canvas for other angles.

#include <gtest/gtest.h>

#include <QColor>
#include <QTransform>
#include <random>
#include <string>

#include "PixelValues.h"
#include "core/common/Error.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Rotate.h"

using namespace tolvane::imaging::ops;
using tolvane::test::ImageFromValues;
using tolvane::test::RawPixels;

namespace {

// Pairs a working format with six raw values that stand for pixels A to F, so one letter layout
// can be built in any depth; swapping the bytes of any 16- or 24-bit label gives a value not in
// its own list.
struct FormatLabels {
    QImage::Format format;
    std::uint64_t labels[6];  // the raw values of pixels A to F
};

// The four depths the permutation tests run over; the Indexed8 labels are indices into the palette
// that ImageFromValues gives such images.
const FormatLabels kFormats[] = {
    {QImage::Format_Indexed8, {10, 11, 12, 13, 14, 15}},
    {QImage::Format_Grayscale8, {10, 40, 80, 120, 160, 200}},
    {QImage::Format_Grayscale16, {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0xFF00}},
    {QImage::Format_BGR888, {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0xFF0011}},
};

// "AB/CD/EF" is the 2 x 3 picture with rows AB, CD, EF.
QImage FromLayout(const std::string& layout, const FormatLabels& format) {
    // Letters are read row by row, so "AB/CD/EF" yields width 2, height 3 and the values A, B, C,
    // D, E, F in that order.
    std::vector<std::uint64_t> values;
    int width = 0, height = 1, column = 0;
    // A '/' starts a new row; width ends as the longest row seen, and each letter indexes labels
    // by its distance from 'A', so only A to F are accepted.
    for (char c : layout) {
        if (c == '/') {
            ++height;
            column = 0;
            continue;
        }
        values.push_back(format.labels[c - 'A']);
        width = std::max(width, ++column);
    }
    return ImageFromValues(width, height, format.format, values);
}

// Checks size, format, raw values and colour table, so an Indexed8 result must also carry its
// palette across unchanged.
void ExpectLayout(const QImage& result, const std::string& layout, const FormatLabels& format,
                  const std::string& what) {
    const QImage expected = FromLayout(layout, format);
    ASSERT_EQ(result.size(), expected.size()) << what;
    EXPECT_EQ(result.format(), format.format) << what;
    EXPECT_EQ(RawPixels(result), RawPixels(expected)) << what << " should be " << layout;
    EXPECT_EQ(result.colorTable(), expected.colorTable()) << what;
}

}  // namespace

// Each case gives an angle, a direction and the expected layout of AB/CD/EF; clockwise 90 equals
// anticlockwise 270, and -90 and 450 wrap round to 270 and 90.
TEST(QuarterTurns, ArePermutationsForEveryDepth) {
    struct Case {
        double angle;
        bool clockwise;
        const char* layout;
    };
    // Anticlockwise 90 lifts the right column B, D, F into the top row, giving "BDF/ACE".
    const Case cases[] = {
        {90, false, "BDF/ACE"},  {90, true, "ECA/FDB"},   {180, false, "FE/DC/BA"}, {180, true, "FE/DC/BA"},
        {270, false, "ECA/FDB"}, {270, true, "BDF/ACE"},  {360, false, "AB/CD/EF"}, {360, true, "AB/CD/EF"},
        {0, true, "AB/CD/EF"},   {-90, false, "ECA/FDB"}, {450, false, "BDF/ACE"},
    };
    for (const FormatLabels& format : kFormats) {
        const QImage source = FromLayout("AB/CD/EF", format);
        for (const Case& c : cases) {
            RotateParams params;
            params.angle = c.angle;
            params.clockwise = c.clockwise;
            ExpectLayout(RotateImage(source, params), c.layout, format,
                         "format " + std::to_string(format.format) + " angle " + std::to_string(c.angle) +
                             (c.clockwise ? " clockwise" : " anticlockwise"));
        }
    }
}

// Single rows and columns test each direction alone; the 2 x 3 cases show that a mirror leaves the
// other axis untouched.
TEST(Mirror, MapsPixelsForEveryDepth) {
    for (const FormatLabels& format : kFormats) {
        ExpectLayout(MirrorImage(FromLayout("ABC", format), MirrorDirection::Horizontal), "CBA", format, "horizontal");
        ExpectLayout(MirrorImage(FromLayout("A/B/C", format), MirrorDirection::Vertical), "C/B/A", format, "vertical");
        ExpectLayout(MirrorImage(FromLayout("AB/CD/EF", format), MirrorDirection::Horizontal), "BA/DC/FE", format,
                     "horizontal 2x3");
        ExpectLayout(MirrorImage(FromLayout("AB/CD/EF", format), MirrorDirection::Vertical), "EF/CD/AB", format,
                     "vertical 2x3");
    }
}

// 1-bit images pack eight pixels per byte; widths that are no multiple of 8 catch bit
// order and padding faults. The palette image of the same content is the reference.
TEST(QuarterTurns, BilevelImagesMatchTheirPaletteTwin) {
    // A fixed seed keeps the bit pattern, and so any failure, the same on each run.
    std::mt19937 random(7);
    // 13 is no multiple of 8: each row takes two bytes, three bits of which are padding.
    const int width = 13, height = 10;
    std::vector<std::uint64_t> bits(width * height);
    for (auto& bit : bits) bit = random() & 1;
    // The same 0 and 1 values fill a 1-bit image and an 8-bit palette image; RawPixels reads bits
    // in one and bytes in the other, giving comparable numbers.
    const QImage mono = ImageFromValues(width, height, QImage::Format_Mono, bits);
    const QImage twin = ImageFromValues(width, height, QImage::Format_Indexed8, bits);
    for (double angle : {90.0, 180.0, 270.0}) {
        const QImage turned = RotateImage(mono, angle);
        EXPECT_EQ(turned.format(), QImage::Format_Mono);
        // A quarter turn keeps the two-entry palette exactly as it was.
        EXPECT_EQ(turned.colorTable(), mono.colorTable());
        EXPECT_EQ(RawPixels(turned), RawPixels(RotateImage(twin, angle))) << angle;
    }
    for (MirrorDirection direction : {MirrorDirection::Horizontal, MirrorDirection::Vertical})
        EXPECT_EQ(RawPixels(MirrorImage(mono, direction)), RawPixels(MirrorImage(twin, direction)));
}

// A source with a one-colour palette, so any pixel wholly inside the turned picture has exactly
// that colour.
TEST(FreeRotation, GrowsTheCanvasFillsCornersAndKeepsTheCentre) {
    const QColor face(0xF0, 0xF0, 0xF0);
    QImage source(100, 60, QImage::Format_Indexed8);
    source.setColorTable({qRgb(200, 30, 10)});
    source.fill(0);
    // A free angle always gives a 24-bit result, even from a palette image.
    const QImage turned = RotateImage(source, 30.0, face);
    EXPECT_EQ(turned.format(), QImage::Format_BGR888);
    // 100 cos 30 + 60 sin 30 = 116.6, 100 sin 30 + 60 cos 30 = 101.96
    EXPECT_EQ(turned.size(), QSize(117, 102));
    // The four corners of the grown canvas lie outside the turned rectangle and take the fill
    // colour.
    for (QPoint corner : {QPoint(0, 0), QPoint(116, 0), QPoint(0, 101), QPoint(116, 101)})
        EXPECT_EQ(turned.pixelColor(corner), face) << corner.x() << "," << corner.y();
    // (58, 51) is the middle of the 117 x 102 canvas, far from every edge, so no blending touches
    // it.
    EXPECT_EQ(turned.pixelColor(58, 51), QColor(200, 30, 10));

    // Anticlockwise: the picture's right end moves up. Mark the right end and follow it.
    QImage marked =
        tolvane::test::ImageFromValues(40, 10, QImage::Format_Grayscale8, std::vector<std::uint64_t>(400, 0));
    // Columns 30 to 39, the right quarter of the strip, are made white.
    for (int y = 0; y < 10; ++y)
        for (int x = 30; x < 40; ++x) marked.scanLine(y)[x] = 255;
    const QImage up = RotateImage(marked, 45.0, QColor(0, 0, 0));
    int brightRowSum = 0, brightCount = 0;
    for (int y = 0; y < up.height(); ++y)
        for (int x = 0; x < up.width(); ++x)
            if (up.pixelColor(x, y).red() > 200) {
                // The mean row of bright pixels is compared with the canvas middle; integer
                // division drops the fraction.
                brightRowSum += y;
                ++brightCount;
            }
    ASSERT_GT(brightCount, 0);
    EXPECT_LT(brightRowSum / brightCount, up.height() / 2);
}

TEST(FreeRotation, RejectsAnglesThatAreNotNumbers) {
    const QImage source = ImageFromValues(2, 2, QImage::Format_Grayscale8, {1, 2, 3, 4});
    EXPECT_THROW(RotateImage(source, std::nan("")), tolvane::Error);
    // A clockwise 0 comes back as 360, not 0; an anticlockwise angle passes through unchanged.
    EXPECT_EQ(AnticlockwiseAngle(90, true), 270);
    EXPECT_EQ(AnticlockwiseAngle(0, true), 360);
    EXPECT_EQ(AnticlockwiseAngle(12.5, false), 12.5);
}

// Images larger than the working tiles of a quarter turn, against Qt's own exact turn.
TEST(QuarterTurns, LargeImagesMatchQt) {
    // Each pixel gets a value hashed from its position and cut to 24 bits, so a misplaced pixel
    // almost surely shows.
    QImage picture(150, 70, QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            tolvane::test::SetRawPixel(picture, x, y, std::uint64_t(x * 70 + y) * 2654435761u & 0xFFFFFF);
    for (int clockwiseDegrees : {90, 180, 270}) {
        // 360 minus the clockwise angle is the same turn anticlockwise; Qt's positive rotate turns
        // clockwise because y grows downwards.
        const QImage ours = RotateImage(picture, 360.0 - clockwiseDegrees);
        const QImage qt = picture.transformed(QTransform().rotate(clockwiseDegrees));
        ASSERT_EQ(ours.size(), qt.size());
        // Qt's result is converted to this format before its raw values are compared.
        EXPECT_EQ(RawPixels(ours), RawPixels(qt.convertToFormat(QImage::Format_BGR888))) << clockwiseDegrees;
    }
}

// Tiny and thin images reach every edge path (no full 2 x 2 neighbourhood, no room for
// wide copies, rows without padding); sizes must come out right and nothing may be read
// outside the buffers.
TEST(Geometry, TinyAndThinImages) {
    // Sizes with sides of 1, 2 or a few pixels, each filled with label F in every format.
    for (QSize size : {QSize(1, 1), QSize(1, 5), QSize(5, 1), QSize(2, 2), QSize(3, 1), QSize(4, 3), QSize(8, 5)}) {
        for (const FormatLabels& format : kFormats) {
            const QImage source =
                ImageFromValues(size.width(), size.height(), format.format,
                                std::vector<std::uint64_t>(size.width() * size.height(), format.labels[5]));
            // A quarter turn swaps the sides; a half turn and a mirror keep them.
            EXPECT_EQ(RotateImage(source, 90.0).size(), size.transposed());
            EXPECT_EQ(RotateImage(source, 180.0).size(), size);
            EXPECT_EQ(MirrorImage(source, MirrorDirection::Horizontal).size(), size);
            const QImage turned = RotateImage(source, 33.0);
            EXPECT_EQ(turned.format(), QImage::Format_BGR888);
            // For 1 x 1 at 33 degrees, cos 33 + sin 33 is about 1.38, so the canvas grows to 2 and
            // is at least as wide as the source.
            EXPECT_GE(turned.width(), size.width());
        }
    }
}

// 24-bit widths around the groups a mirrored row moves at once, against Qt's own mirror.
TEST(Mirror, WidthsAroundTheWideCopies) {
    std::mt19937 random(5);
    // Every width from 1 to 24 with random bytes, so each remainder after whole groups of pixels
    // is tried.
    for (int width = 1; width <= 24; ++width) {
        QImage picture(width, 3, QImage::Format_BGR888);
        for (int y = 0; y < picture.height(); ++y)
            for (int i = 0; i < width * 3; ++i) picture.scanLine(y)[i] = uchar(random());
        EXPECT_EQ(RawPixels(MirrorImage(picture, MirrorDirection::Horizontal)),
                  RawPixels(picture.mirrored(true, false)))
            << width;
        // A half turn must equal mirroring both ways at once.
        EXPECT_EQ(RawPixels(RotateImage(picture, 180.0)), RawPixels(picture.mirrored(true, true))) << width;
    }
}

// 24-bit quarter turns whose sides fall across the working tiles and the 4 x 4 blocks,
// against Qt's own exact turn.
TEST(QuarterTurns, SidesAroundTheTilesMatchQt) {
    std::mt19937 random(3);
    // Sides just under, at and over round sizes, in both orientations, so partial tiles fall at
    // the right and the bottom.
    for (QSize size : {QSize(6, 5), QSize(33, 7), QSize(35, 258), QSize(258, 35), QSize(257, 33)}) {
        QImage picture(size, QImage::Format_BGR888);
        for (int y = 0; y < picture.height(); ++y)
            for (int i = 0; i < picture.width() * 3; ++i) picture.scanLine(y)[i] = uchar(random());
        // Only 90 and 270, the turns that swap the sides.
        for (int clockwiseDegrees : {90, 270}) {
            const QImage qt = picture.transformed(QTransform().rotate(clockwiseDegrees));
            EXPECT_EQ(RawPixels(RotateImage(picture, 360.0 - clockwiseDegrees)), RawPixels(qt))
                << size.width() << "x" << size.height() << " " << clockwiseDegrees;
        }
    }
}
