// Smooth resampling: against Pillow's Lanczos where it is installed, and against cases whose
// answer is known without it: flat areas stay flat, fine patterns average out instead of
// turning into moire, transparent pixels lend no colour, and each depth comes out as
// documented.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "core/common/Error.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "core/imaging/ops/Resample.h"
#include "support/TestFiles.h"

using namespace tolvane::imaging::ops;

namespace {

// A Python that has Pillow, or empty.
QString PythonWithPillow() {
    for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")})
        if (tolvane::test::RunProgram(python, {"-c", "import PIL"}) == 0) return python;
    return {};
}

// The picture's gradients and hard edges, with a fine pattern that aliases when sampled.
QImage Fixture(int width, int height) {
    QImage image = tolvane::test::MakeTestPicture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = (y % 3); x < width; x += 3) image.scanLine(y)[3 * x + 1] ^= 0x80;
    return image;
}

QImage Checkerboard(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.scanLine(y)[x] = ((x + y) % 2) ? 255 : 0;
    return image;
}

}  // namespace

TEST(Resample, MatchesPillowLanczos) {
    const QString python = PythonWithPillow();
    if (python.isEmpty()) GTEST_SKIP() << "Pillow is not installed";
    QTemporaryDir folder;
    const QString input = folder.filePath("in.png");
    const QImage source = Fixture(203, 151);
    ASSERT_TRUE(source.save(input));
    const QSize sizes[] = {{64, 48}, {101, 75}, {40, 151}, {203, 30}, {300, 200}, {150, 400}};
    for (const QSize size : sizes) {
        const QString output = folder.filePath("pillow.png");
        const QString script =
            QStringLiteral(
                "import sys; from PIL import Image; "
                "Image.open(sys.argv[1]).convert('RGB').resize((%1, %2), Image.LANCZOS).save(sys.argv[2])")
                .arg(size.width())
                .arg(size.height());
        ASSERT_EQ(tolvane::test::RunProgram(python, {"-c", script, input, output}), 0);
        const QImage ours = ResizeSmooth(source, size);
        const QImage pillow(output);
        EXPECT_EQ(ours.format(), QImage::Format_BGR888);
        EXPECT_LT(tolvane::test::MeanChannelDifference(ours, pillow), 0.25) << size.width() << "x" << size.height();
        EXPECT_LE(tolvane::test::MaxChannelDifference(ours, pillow), 2) << size.width() << "x" << size.height();
    }
}

TEST(Resample, FlatAreasStayFlatInEveryFormat) {
    struct Case {
        QImage::Format format;
        QRgb colour;
    };
    const Case cases[] = {
        {QImage::Format_Grayscale8, qRgb(0x7b, 0x7b, 0x7b)},
        {QImage::Format_BGR888, qRgb(250, 3, 128)},
        {QImage::Format_RGB32, qRgb(1, 254, 77)},
        {QImage::Format_ARGB32, qRgba(200, 100, 50, 255)},
        {QImage::Format_ARGB32_Premultiplied, qRgba(200, 100, 50, 255)},
    };
    const QSize sizes[] = {{10, 7}, {80, 50}, {37, 5}, {5, 23}, {1, 1}};
    for (const Case& c : cases) {
        QImage image(37, 23, c.format);
        image.fill(c.colour);
        for (const QSize size : sizes) {
            const QImage result = ResizeSmooth(image, size);
            ASSERT_EQ(result.size(), size);
            EXPECT_EQ(result.format(), c.format);
            QImage expected(size, c.format);
            expected.fill(c.colour);
            EXPECT_EQ(result, expected) << c.format << " to " << size.width() << "x" << size.height();
        }
    }
    QImage deep(37, 23, QImage::Format_Grayscale16);
    for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x) reinterpret_cast<quint16*>(deep.scanLine(y))[x] = 40001;
    for (const QSize size : sizes) {
        const QImage result = ResizeSmooth(deep, size);
        ASSERT_EQ(result.format(), QImage::Format_Grayscale16);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(reinterpret_cast<const quint16*>(result.constScanLine(y))[x], 40001);
    }
}

TEST(Resample, FinePatternsAverageToTheirMean) {
    // Nearest neighbour turns a checkerboard reduced by 2 into one flat colour, black or
    // white; a filter that averages gives mid-grey, whatever the factor.
    for (const QSize size : {QSize(50, 40), QSize(33, 26), QSize(21, 17)}) {
        const QImage result = ResizeSmooth(Checkerboard(100, 80), size);
        // The outermost pixels see a kernel cut off by the edge, and so a few more of one
        // colour than of the other.
        for (int y = 1; y + 1 < size.height(); ++y)
            for (int x = 1; x + 1 < size.width(); ++x)
                ASSERT_NEAR(result.constScanLine(y)[x], 127.5, 3) << x << "," << y << " of " << size.width();
    }
}

TEST(Resample, StrongReductionsStillAverage) {
    // Thousands of taps per output pixel: each weight is tiny, and rounded too coarsely the
    // kernel would collapse onto a single source pixel (black or white here).
    QImage stripes(30000, 2, QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < stripes.width(); ++x) stripes.scanLine(y)[x] = x % 3 == 2 ? 255 : 0;
    const QImage result = ResizeSmooth(stripes, QSize(3, 1));
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(result.constScanLine(0)[x], 85, 2) << x;
}

TEST(Resample, TransparentPixelsLendNoColour) {
    // Opaque red on the left, fully transparent green on the right: filtered without
    // premultiplying, the green would tint the edge.
    QImage image(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = x < 20 ? qRgba(255, 0, 0, 255) : qRgba(0, 255, 0, 0);
    for (const QSize size : {QSize(13, 7), QSize(90, 45)}) {
        const QImage result = ResizeSmooth(image, size);
        ASSERT_EQ(result.format(), QImage::Format_ARGB32);
        bool sawEdge = false;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb pixel = result.pixel(x, y);
                if (qAlpha(pixel) < 16) continue;  // too faint for its colour to mean much
                sawEdge = sawEdge || qAlpha(pixel) < 250;
                EXPECT_GE(qRed(pixel), 240) << x << "," << y;
                EXPECT_LE(qGreen(pixel), 4) << x << "," << y;
            }
        EXPECT_TRUE(sawEdge);
    }
}

TEST(Resample, PaletteAndBitImagesBecomeGreyOrColour) {
    QImage greyPalette(16, 16, QImage::Format_Indexed8);
    greyPalette.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    greyPalette.fill(1);
    QImage colourPalette = greyPalette;
    colourPalette.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    QImage seeThrough = greyPalette;
    seeThrough.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 255, 255)});
    QImage bits(16, 16, QImage::Format_Mono);
    bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bits.fill(1);
    const struct {
        QImage image;
        QImage::Format format;
        QRgb colour;
    } cases[] = {
        {greyPalette, QImage::Format_Grayscale8, qRgb(255, 255, 255)},
        {colourPalette, QImage::Format_BGR888, qRgb(255, 0, 0)},
        {seeThrough, QImage::Format_ARGB32, qRgb(255, 255, 255)},
        {bits, QImage::Format_Grayscale8, qRgb(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const QImage result = ResizeSmooth(c.image, QSize(5, 3));
        EXPECT_EQ(result.format(), c.format);
        EXPECT_EQ(result.pixel(2, 1), c.colour) << c.format;
    }
}

TEST(Resample, SizesResolveAsForNearest) {
    const QImage image = Fixture(40, 30);
    EXPECT_EQ(ResizeSmooth(image, QSize(20, -1)).size(), QSize(20, 15));
    EXPECT_EQ(ResizeSmooth(image, QSize(0, 10)).size(), QSize(40, 10));
    EXPECT_EQ(ResizeSmooth(image, QSize(40, 30)), image);  // nothing to do
    EXPECT_THROW(ResizeSmooth(image, QSize(100000, 100000)), tolvane::Error);
    EXPECT_EQ(ResizeImage(image, QSize(7, 5), ResampleFilter::Nearest), ResizeNearest(image, QSize(7, 5)));
}
