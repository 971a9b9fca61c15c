// Our library-backed readers against GraphicsMagick on variants that ImageMagick makes at
// test time from one picture: each variant is read by both and the pixels compared.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::DecodeWithGm;
using test::MaxChannelDifference;

struct Variant {
    const char* name;
    QStringList options;                             // ImageMagick options between input and output
    const char* file;                                // output file name
    const char* coder = "";                          // ImageMagick output coder prefix ("PNG8:")
    QImage::Format format = QImage::Format_Invalid;  // expected working format; Invalid: any
    int tolerance = 0;                               // largest channel difference to GraphicsMagick's decode
    bool cmyk = false;                               // the reference decode must convert to RGB
};

class LibraryCodecs : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath(QStringLiteral("source.ppm"));
        // Odd sizes catch row padding and partial blocks, strips and tiles.
        ASSERT_TRUE(test::MakeTestPicture(97, 61).save(source, "PPM"));
    }

    QString Make(const Variant& v) {
        const QString out = dir.filePath(QString::fromLatin1(v.file));
        QStringList args{source};
        args << v.options << QString::fromLatin1(v.coder) + out;
        EXPECT_TRUE(test::RunImageMagick(args)) << v.name;
        return out;
    }

    QTemporaryDir dir;
    QString source;
};

TEST_F(LibraryCodecs, VariantsDecodeLikeGraphicsMagick) {
    using F = QImage::Format;
    const QStringList gray{"-colorspace", "Gray"};
    const Variant variants[] = {
        {"baseline JPEG", {"-quality", "90"}, "baseline.jpg", "", F::Format_BGR888, 2},
        {"progressive JPEG", {"-interlace", "Plane"}, "progressive.jpg", "", F::Format_BGR888, 2},
        {"greyscale JPEG", gray, "grey.jpg", "", F::Format_Grayscale8, 2},
        {"CMYK JPEG", {"-colorspace", "CMYK"}, "cmyk.jpg", "", F::Format_BGR888, 2, true},
        {"interlaced PNG", {"-interlace", "PNG"}, "interlaced.png", "", F::Format_BGR888, 0},
        {"16-bit PNG", {"-depth", "16"}, "deep.png", "PNG48:", F::Format_BGR888, 1},
        {"16-bit grey PNG", {"-colorspace", "Gray", "-depth", "16"}, "deepgrey.png", "PNG:", F::Format_Grayscale16, 1},
        {"palette PNG", {}, "palette.png", "PNG8:", F::Format_Indexed8, 0},
        {"4-bit grey PNG",
         {"-colorspace", "Gray", "-depth", "4", "-define", "png:bit-depth=4", "-define", "png:color-type=0"},
         "grey4.png",
         "",
         F::Format_Grayscale8,
         0},
        {"bilevel PNG", {"-monochrome"}, "bilevel.png", "", F::Format_Invalid, 0},
        {"alpha PNG", {"-alpha", "set"}, "alpha.png", "PNG32:", F::Format_BGR888, 0},
        {"TIFF uncompressed", {"-compress", "None"}, "none.tif", "", F::Format_BGR888, 0},
        {"TIFF LZW", {"-compress", "LZW"}, "lzw.tiff", "", F::Format_BGR888, 0},
        {"TIFF Deflate", {"-compress", "Zip"}, "zip.tif", "", F::Format_BGR888, 0},
        {"TIFF PackBits", {"-compress", "RLE"}, "packbits.tif", "", F::Format_BGR888, 0},
        {"TIFF JPEG", {"-compress", "JPEG"}, "jpeg.tif", "", F::Format_BGR888, 3},
        {"TIFF tiles",
         {"-define", "tiff:tile-geometry=32x32", "-compress", "LZW"},
         "tiles.tif",
         "",
         F::Format_BGR888,
         0},
        {"TIFF 16-bit", {"-depth", "16"}, "deep.tif", "", F::Format_BGR888, 1},
        {"TIFF grey", gray, "grey.tif", "", F::Format_Grayscale8, 0},
        {"TIFF 4-bit grey", {"-colorspace", "Gray", "-depth", "4"}, "grey4.tif", "", F::Format_Grayscale8, 0},
        {"TIFF 16-bit grey", {"-colorspace", "Gray", "-depth", "16"}, "grey16.tif", "", F::Format_Grayscale16, 1},
        {"TIFF palette", {"-type", "Palette"}, "palette.tif", "", F::Format_Indexed8, 1},
        {"TIFF 4-bit palette",
         {"-colors", "16", "-depth", "4", "-type", "Palette"},
         "palette4.tif",
         "",
         F::Format_Indexed8,
         1},
        {"TIFF CMYK", {"-colorspace", "CMYK"}, "cmyk.tif", "", F::Format_BGR888, 2, true},
        {"TIFF bilevel G4", {"-monochrome", "-compress", "Group4"}, "bilevel.tif", "", F::Format_Mono, 0},
        {"TIFF planar", {"-interlace", "Plane"}, "planar.tif", "", F::Format_BGR888, 0},
        {"interlaced GIF", {"-interlace", "GIF"}, "interlaced.gif", "", F::Format_Indexed8, 0},
        {"SGI through the fallback", {}, "picture.sgi", "", F::Format_BGR888, 0},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const QString file = Make(v);
        const QImage ours = LoadImageByExtension(file);
        if (v.format != QImage::Format_Invalid) {
            EXPECT_EQ(ours.format(), v.format);
        }
        const QImage reference = v.cmyk ? test::DecodeWithGmAsRgb(file) : DecodeWithGm(file);
        ASSERT_FALSE(reference.isNull());
        const int difference = MaxChannelDifference(ours, reference);
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, v.tolerance);
        // The header probe agrees with what the decoder produced.
        const ImageInfo info = ReadImageInfo(file);
        EXPECT_EQ(info.width, ours.width());
        EXPECT_EQ(info.height, ours.height());
        EXPECT_EQ(info.bitsPerPixel, BitsPerPixel(ours));
    }
}

// The writer uses libjpeg's defaults (quality 75, 4:2:0, integer DCT, standard tables), so
// its file is the one cjpeg writes; the reader gives djpeg's pixels.
TEST_F(LibraryCodecs, JpegMatchesTheLibjpegTools) {
    const QString ours = dir.filePath(QStringLiteral("ours.jpg"));
    SaveImageByExtension(QImage(source), ours);
    QByteArray reference;
    ASSERT_EQ(test::RunProgram(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("75"), source},
                               &reference),
              0);
    EXPECT_TRUE(test::ReadBytes(ours) == reference) << "differs from cjpeg -quality 75";

    QByteArray decoded;
    ASSERT_EQ(test::RunProgram(QStringLiteral("djpeg"), {QStringLiteral("-ppm"), ours}, &decoded), 0);
    EXPECT_EQ(MaxChannelDifference(LoadImageByExtension(ours), QImage::fromData(decoded, "PPM")), 0);
}

// The quality read back from the tables is the one cjpeg wrote at, across both halves of the
// IJG scaling and the ends where entries are clamped; no header, no answer.
TEST_F(LibraryCodecs, JpegQualityComesBackFromItsTables) {
    for (const int quality : {1, 5, 30, 49, 50, 51, 75, 90, 97, 100}) {
        QByteArray jpeg;
        ASSERT_EQ(test::RunProgram(QStringLiteral("cjpeg"),
                                   {QStringLiteral("-quality"), QString::number(quality), source}, &jpeg),
                  0);
        const Bytes bytes(reinterpret_cast<const std::uint8_t*>(jpeg.constData()), static_cast<size_t>(jpeg.size()));
        EXPECT_EQ(EstimateJpegQuality(bytes), quality);
        EXPECT_EQ(EstimateJpegQuality(bytes.first(20)), std::nullopt) << "cut inside its header";
    }
    const std::uint8_t noise[] = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x02, 0x17};
    EXPECT_EQ(EstimateJpegQuality(Bytes(noise, sizeof noise)), std::nullopt);
}

TEST_F(LibraryCodecs, PhotoshopFileReadsThroughTheFallback) {
    const QString psd = Make({"Photoshop", {}, "layers.psd"});
    const QImage ours = LoadImageByExtension(psd);
    EXPECT_EQ(ours.format(), QImage::Format_BGR888);
    EXPECT_EQ(MaxChannelDifference(ours, QImage(source)), 0);
    // Under a name without a reader the same content is not guessed at.
    const QString renamed = dir.filePath(QStringLiteral("layers.unknownext"));
    ASSERT_TRUE(QFile::copy(psd, renamed));
    EXPECT_THROW(LoadImageByExtension(renamed), FileError);
}

TEST_F(LibraryCodecs, GifFrameSmallerThanItsScreenLandsAtItsOffset) {
    const QString gif = Make({"offset frame", {"-repage", "130x80+20+9"}, "offset.gif"});
    const QImage ours = LoadImageByExtension(gif);
    ASSERT_EQ(ours.format(), QImage::Format_Indexed8);
    ASSERT_EQ(ours.size(), QSize(130, 80));
    const QImage frame = DecodeWithGm(gif);
    ASSERT_EQ(frame.size(), QSize(97, 61));
    EXPECT_EQ(MaxChannelDifference(ours.copy(20, 9, 97, 61), frame), 0);
    // Outside the frame every pixel has the background colour.
    const QRgb background = ours.pixel(0, 0);
    for (const QPoint p : {QPoint(19, 40), QPoint(129, 79), QPoint(60, 8), QPoint(117, 70)})
        EXPECT_EQ(ours.pixel(p), background) << p.x() << "," << p.y();

    // A screen of 0 x 0 (seen in the wild): the canvas reaches to the frame's far corner,
    // and the header probe says the same.
    QByteArray bytes = test::ReadBytes(gif);
    bytes.replace(6, 4, QByteArray(4, '\0'));
    const QString noScreen = dir.filePath(QStringLiteral("noscreen.gif"));
    test::WriteBytes(noScreen, bytes);
    EXPECT_EQ(LoadImageByExtension(noScreen).size(), QSize(20 + 97, 9 + 61));
    const ImageInfo info = ReadImageInfo(noScreen);
    EXPECT_EQ(QSize(info.width, info.height), QSize(20 + 97, 9 + 61));
}

// The run engine reads and writes files on several threads at once: per-thread codec state
// and the fallback's one-time set-up must not mix files up.
TEST_F(LibraryCodecs, ThreadsReadAndWriteAtTheSameTime) {
    QStringList files;
    for (const char* name : {"a.jpg", "a.png", "a.tif", "a.gif"}) {
        files << dir.filePath(QLatin1String(name));
        SaveImageByExtension(test::MakeTestPicture(97, 61, int(files.size())), files.back());
    }
    files << Make({"Photoshop", {}, "a.psd"});
    std::vector<QImage> expected;
    for (const QString& file : files) expected.push_back(LoadImageByExtension(file));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            QImage image;
            for (int round = 0; round < 10; ++round) {
                const int i = (round + t) % int(files.size());
                LoadImageByExtension(files[i], image);
                if (image != expected[size_t(i)]) ++mismatches;
                SaveImageByExtension(image, dir.filePath(QStringLiteral("out%1-%2.jpg").arg(t).arg(round)));
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace tolvane::imaging
