// Watermark placement and the exact integer blend.

#include <gtest/gtest.h>

#include <random>

#include "PixelValues.h"
#include "core/imaging/ops/Watermark.h"

using namespace tolvane::imaging::ops;
using tolvane::test::RawPixel;

namespace {

// Makes a solid grey 24-bit image, so one byte value fills every channel.
QImage Uniform(int width, int height, int value) {
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(QColor(value, value, value));
    return image;
}

}  // namespace

TEST(WatermarkOrigin, CentredAndCustomPositions) {
    struct Case {
        QSize image, mark;
        WatermarkParams params;
        QPoint expected;
    };
    const auto params = [](WatermarkPlacement placement, int x, int y) {
        WatermarkParams made;
        made.placement = placement;
        made.x = x;
        made.y = y;
        made.weight = 30;
        return made;
    };
    // Centre placement ignores the given 7 and 9. (400 - 100) / 2 and (300 - 50) / 2 give 150 and
    // 125, odd leftovers truncate (299 / 2 becomes 149), and a mark larger than the image is held
    // at 0.
    const WatermarkParams centre = params(WatermarkPlacement::Center, 7, 9);
    // Custom placement keeps x and y even when the mark runs past the edge, and a negative
    // coordinate is raised to 0.
    const auto at = [&](int x, int y) { return params(WatermarkPlacement::Custom, x, y); };
    const Case cases[] = {
        {{400, 300}, {100, 50}, centre, {150, 125}},     {{400, 300}, {101, 50}, centre, {149, 125}},
        {{301, 200}, {100, 50}, centre, {100, 75}},      {{400, 300}, {500, 500}, centre, {0, 0}},
        {{400, 300}, {401, 50}, centre, {0, 125}},  // (400 - 401) / 2 truncates to 0
        {{400, 300}, {100, 50}, at(350, 20), {350, 20}}, {{400, 300}, {100, 50}, at(-5, 20), {0, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WatermarkOrigin(c.image, c.mark, c.params), c.expected)
            << c.image.width() << "x" << c.image.height() << " mark " << c.mark.width();
}

TEST(BlendWatermark, ByteValues) {
    struct Case {
        int image, mark, weight, expected;
    };
    // Each term is truncated on its own, so equal bytes can lose one. 100 with 100 at weight 77
    // gives 17800 / 255 = 69 plus 7700 / 255 = 30, which is 99.
    const Case cases[] = {
        {200, 0, 30, 176},  {0, 255, 30, 30},     {200, 17, 0, 200},
        {200, 17, 255, 17}, {255, 254, 128, 254}, {100, 100, 77, 99},
    };
    for (const Case& c : cases) {
        QImage image = Uniform(3, 2, c.image);
        BlendWatermark(image, Uniform(3, 2, c.mark), {0, 0}, c.weight);
        // Multiplying by 0x010101 repeats the byte in all three channels; (2, 1) is the last
        // pixel.
        EXPECT_EQ(RawPixel(image, 2, 1), std::uint64_t(c.expected) * 0x010101)
            << c.image << " " << c.mark << " weight " << c.weight;
    }
}

// Every pair of byte values through the vector path and the scalar tail, against the
// formula ((255 - w) * old) / 255 + (w * mark) / 255.
TEST(BlendWatermark, MatchesTheFormulaForEveryBytePair) {
    QImage image(256, 256, QImage::Format_Grayscale8);
    QImage mark(256, 256, QImage::Format_Grayscale8);
    // The column gives the old byte and the row gives the mark byte, so one blend per weight
    // covers all 65536 pairs.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            image.scanLine(y)[x] = uchar(x);
            mark.scanLine(y)[x] = uchar(y);
        }
    for (int weight = 0; weight <= 255; ++weight) {
        QImage blended = image;
        BlendWatermark(blended, mark, {0, 0}, weight);
        // A grayscale source comes back as 24-bit.
        ASSERT_EQ(blended.format(), QImage::Format_BGR888);
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // At weight 0 this gives x exactly, and at weight 255 it gives y exactly.
                const unsigned expected = ((255 - weight) * x) / 255 + (weight * y) / 255;
                wrong += RawPixel(blended, x, y) != expected * 0x010101;
            }
        EXPECT_EQ(wrong, 0) << "weight " << weight;
    }
}

TEST(BlendWatermark, ClipsToTheImage) {
    // Custom position 350 with a 100-wide mark on a 400-wide image: 50 columns blended.
    QImage image = Uniform(400, 10, 0);
    BlendWatermark(image, Uniform(100, 20, 255), {350, 4}, 255);
    // The mark at (350, 4) covers columns 350 to 399 and rows 4 to 9, so the 20-row mark is cut at
    // the bottom; the neighbours outside stay 0.
    EXPECT_EQ(RawPixel(image, 349, 5), 0u);
    EXPECT_EQ(RawPixel(image, 350, 4), 0xFFFFFFu);
    EXPECT_EQ(RawPixel(image, 399, 9), 0xFFFFFFu);
    EXPECT_EQ(RawPixel(image, 399, 3), 0u);

    // The mark's top-left part is used: a mark with a bright left half, half covered.
    QImage mark = Uniform(4, 1, 0);
    // Only the mark's first two columns are white. Placed at x 1 on a 3-wide image, they land on
    // columns 1 and 2, and column 0 keeps 100 (0x64).
    mark.setPixelColor(0, 0, Qt::white);
    mark.setPixelColor(1, 0, Qt::white);
    QImage narrow = Uniform(3, 1, 100);
    BlendWatermark(narrow, mark, {1, 0}, 255);
    EXPECT_EQ(RawPixel(narrow, 0, 0), 0x646464u);
    EXPECT_EQ(RawPixel(narrow, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(RawPixel(narrow, 2, 0), 0xFFFFFFu);

    // Origins at or past the right or bottom edge leave the image equal to a fresh copy.
    for (QPoint outside : {QPoint(400, 0), QPoint(0, 10), QPoint(1000, 1000)}) {
        QImage untouched = Uniform(400, 10, 9);
        BlendWatermark(untouched, Uniform(10, 10, 255), outside, 255);
        EXPECT_EQ(untouched, Uniform(400, 10, 9));
    }
}

TEST(BlendWatermark, TurnsAnyDepthInto24Bit) {
    QImage mono(10, 4, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Every pixel takes index 1, which is white in the table just set.
    mono.fill(1);
    QImage indexed(3, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30)});
    indexed.fill(0);
    BlendWatermark(mono, indexed, {0, 0}, 0);  // weight 0: content unchanged, depth 24
    EXPECT_EQ(mono.format(), QImage::Format_BGR888);
    EXPECT_EQ(mono.pixelColor(5, 2), QColor(255, 255, 255));
    // At full weight the 3 x 3 mark replaces the top-left corner: (2, 2) takes its colour, and (3,
    // 2) beside it stays white.
    BlendWatermark(mono, indexed, {0, 0}, 255);
    EXPECT_EQ(mono.pixelColor(2, 2), QColor(10, 20, 30));
    EXPECT_EQ(mono.pixelColor(3, 2), QColor(255, 255, 255));
}

// Row lengths around the vector widths (32 and 16 bytes) leave every mix of wide, narrow
// and byte-by-byte remainders; each byte must still follow the formula.
TEST(BlendWatermark, RowLengthsAroundTheVectorWidths) {
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(11);
    // Widths 1 to 23 give rows of 3 to 69 bytes.
    for (int width = 1; width <= 23; ++width)
        for (int weight : {1, 77, 254}) {
            QImage image(width, 2, QImage::Format_BGR888);
            QImage mark(width, 2, QImage::Format_BGR888);
            for (QImage* picture : {&image, &mark})
                for (int y = 0; y < 2; ++y)
                    for (int i = 0; i < width * 3; ++i) picture->scanLine(y)[i] = uchar(random());
            // copy() gives a separate image, so the original bytes survive the blend for the
            // formula.
            const QImage before = image.copy();
            BlendWatermark(image, mark, {0, 0}, weight);
            int wrong = 0;
            for (int y = 0; y < 2; ++y)
                for (int i = 0; i < width * 3; ++i) {
                    const unsigned expected =
                        ((255 - weight) * before.constScanLine(y)[i]) / 255 + (weight * mark.constScanLine(y)[i]) / 255;
                    wrong += image.constScanLine(y)[i] != expected;
                }
            EXPECT_EQ(wrong, 0) << "width " << width << " weight " << weight;
        }
}
