// Transparency: kept by a read that asks for it (PNG and the newer formats), carried through
// the operations, and stored by the writers that hold it; a read that does not ask gets the
// 24-bit picture it always got.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/imaging/ImageFiles.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "core/imaging/ops/DateStamp.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Resample.h"
#include "core/imaging/ops/Rotate.h"
#include "core/imaging/ops/Watermark.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

// Colours of the test picture, and an alpha that runs from clear at the left to opaque at the
// right, with a fully clear and a fully opaque band.
QImage TransparentPicture(int width, int height) {
    QImage picture = test::MakeTestPicture(width, height).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = y < 4 ? 0 : y >= height - 4 ? 255 : x * 255 / (width - 1);
            row[x] = (row[x] & 0x00FFFFFFu) | (QRgb(alpha) << 24);
        }
    }
    return picture;
}

int MaxAlphaDifference(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size()) return 255;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            most = std::max(most, std::abs(qAlpha(left.pixel(x, y)) - qAlpha(right.pixel(x, y))));
    return most;
}

ReadOptions KeepingAlpha() {
    ReadOptions options;
    options.keepAlpha = true;
    return options;
}

struct AlphaRoundTrip {
    const char* file;
    EncodeOptions options;
    int maxAlphaDifference;
};

EncodeOptions Lossless() {
    EncodeOptions options;
    options.webpLossless = options.jxlLossless = true;
    return options;
}

TEST(Transparency, NewerFormatsStoreAndReadItBack) {
    QTemporaryDir dir;
    const QImage source = TransparentPicture(67, 45);  // odd sizes: row padding, partial blocks
    const AlphaRoundTrip cases[] = {
        {"lossless.webp", Lossless(), 0}, {"lossy.webp", {}, 0},           {"picture.avif", {}, 0},
        {"picture.heic", {}, 24},         {"lossless.jxl", Lossless(), 0}, {"lossy.jxl", {}, 24},
    };
    for (const AlphaRoundTrip& c : cases) {
        SCOPED_TRACE(c.file);
        if (QString(c.file).endsWith(".heic") && !CanEncodeHeif()) continue;
        const QString path = dir.filePath(QLatin1String(c.file));
        ASSERT_NO_THROW(SaveImageByExtension(source, path, c.options));
        const QImage kept = LoadImageByExtension(path, KeepingAlpha());
        ASSERT_EQ(kept.format(), QImage::Format_ARGB32);
        EXPECT_LE(MaxAlphaDifference(kept, source), c.maxAlphaDifference);
        // Asked for nothing, the reader gives the 24-bit picture as before.
        EXPECT_EQ(LoadImageByExtension(path).format(), QImage::Format_BGR888);
    }
}

TEST(Transparency, OpaquePicturesStayWithoutAlpha) {
    QTemporaryDir dir;
    const QString path = dir.filePath("opaque.webp");
    SaveImageByExtension(test::MakeTestPicture(20, 10).convertToFormat(QImage::Format_ARGB32), path, Lossless());
    EXPECT_EQ(LoadImageByExtension(path, KeepingAlpha()).format(), QImage::Format_BGR888);
}

TEST(Transparency, PngKindsOfTransparencyAreRead) {
    QTemporaryDir dir;
    const QImage source = TransparentPicture(33, 17);
    QImage palette(8, 2, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(255, 0, 0, 0), qRgba(0, 0, 255, 255)});
    for (int x = 0; x < 8; ++x) {
        palette.setPixel(x, 0, 0);
        palette.setPixel(x, 1, 1);
    }
    // Qt's writer makes RGBA and a palette with a tRNS chunk; ImageMagick a grey one with alpha.
    const QString rgba = dir.filePath("rgba.png");
    const QString indexed = dir.filePath("palette-trns.png");
    const QString greyAlpha = dir.filePath("grey-alpha.png");
    ASSERT_TRUE(source.save(rgba));
    ASSERT_TRUE(palette.save(indexed));
    const bool haveGrey = test::RunImageMagick({rgba, "-colorspace", "Gray", "-define", "png:color-type=4", greyAlpha});
    const std::pair<QString, QImage> cases[] = {{rgba, source}, {indexed, palette}, {greyAlpha, source}};
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.toStdString());
        if (path == greyAlpha && !haveGrey) continue;
        const QImage kept = LoadImageByExtension(path, KeepingAlpha());
        ASSERT_EQ(kept.format(), QImage::Format_ARGB32);
        EXPECT_EQ(MaxAlphaDifference(kept, expected), 0);
        EXPECT_NE(LoadImageByExtension(path).format(), QImage::Format_ARGB32);
    }
}

TEST(Transparency, OperationsCarryIt) {
    const QImage source = TransparentPicture(40, 30);
    // Geometry moves the alpha with the colours.
    EXPECT_EQ(MaxAlphaDifference(ops::RotateImage(ops::RotateImage(source, 90), 270), source), 0);
    EXPECT_EQ(MaxAlphaDifference(ops::MirrorImage(ops::MirrorImage(source, ops::MirrorDirection::Horizontal),
                                                  ops::MirrorDirection::Horizontal),
                                 source),
              0);
    const QImage smaller = ops::ResizeSmooth(source, QSize(20, 15));
    EXPECT_EQ(smaller.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(smaller.pixel(10, 0)), 0);

    // A free turn's uncovered corners are clear; the middle of an opaque picture stays opaque.
    QImage opaque = test::MakeTestPicture(40, 30).convertToFormat(QImage::Format_ARGB32);
    const QImage turned = ops::RotateImage(opaque, 30);
    ASSERT_EQ(turned.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(turned.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(turned.pixel(turned.width() / 2, turned.height() / 2)), 255);

    // A watermark at full weight makes what it covers opaque; half weight half so.
    QImage clear(20, 20, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    QImage mark(10, 10, QImage::Format_BGR888);
    mark.fill(Qt::white);
    QImage marked = clear;
    ops::BlendWatermark(marked, mark, QPoint(0, 0), 255);
    EXPECT_EQ(marked.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(marked.pixel(5, 5)), 255);
    EXPECT_EQ(qAlpha(marked.pixel(15, 15)), 0);
    marked = clear;
    ops::BlendWatermark(marked, mark, QPoint(0, 0), 128);
    EXPECT_EQ(qAlpha(marked.pixel(5, 5)), 128);
}

TEST(Transparency, StampTextIsOpaqueOnAClearPicture) {
    QImage clear(200, 40, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    ops::DateStampParams params;
    params.date = "2026/12/13";
    params.time = "12:00";
    params.x = params.y = 2;
    const QImage stamped = ops::DrawDateStamp(clear, params);
    ASSERT_EQ(stamped.format(), QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < stamped.height(); ++y)
        for (int x = 0; x < stamped.width(); ++x) opaque += qAlpha(stamped.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(qAlpha(stamped.pixel(199, 39)), 0);
}

}  // namespace
}  // namespace tolvane::imaging
