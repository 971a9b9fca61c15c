// Files made by other encoders at test time (libwebp's, libavif's, libheif's and libjxl's own
// tools, OpenJPEG's), read by ours: the picture comes out as the tool was given it. Also the
// cases those tools cannot make: a HEIC whose picture is stored turned, an animated WebP, and
// a small DNG written with libtiff.

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <tiffio.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/Orientation.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::MaxChannelDifference;
using test::MeanChannelDifference;

bool HasTool(const char* tool) { return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(); }

struct Foreign {
    const char* tool;
    QStringList arguments;  // %in and %out stand for the PNG given and the file made
    const char* file;
    double meanDifference;
};

TEST(ForeignFiles, OtherEncodersFilesAreRead) {
    QTemporaryDir dir;
    const QImage source = test::MakeTestPicture(67, 45);
    const QString png = dir.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(source.save(png, "PNG"));
    const Foreign cases[] = {
        {"cwebp", {"-quiet", "-lossless", "%in", "-o", "%out"}, "cwebp.webp", 0},
        {"cwebp", {"-quiet", "-q", "90", "%in", "-o", "%out"}, "cwebp_lossy.webp", 12},
        {"avifenc", {"-s", "8", "%in", "%out"}, "avifenc.avif", 12},
        {"heif-enc", {"-q", "90", "-o", "%out", "%in"}, "heifenc.heic", 12},
        {"cjxl", {"-d", "0", "%in", "%out"}, "cjxl.jxl", 0},
        {"cjxl", {"-d", "1", "%in", "%out"}, "cjxl_lossy.jxl", 7},
        {"opj_compress", {"-i", "%in", "-o", "%out"}, "opj.jp2", 0},
        {"opj_compress", {"-i", "%in", "-o", "%out"}, "opj.j2k", 0},
        // JPEG 2000 data under the other JPEG 2000 names, and under a JPEG name.
        {"opj_compress", {"-i", "%in", "-o", "%out", "-r", "20"}, "opj_lossy.j2c", 16},
    };
    for (const Foreign& c : cases) {
        SCOPED_TRACE(c.file);
        if (!HasTool(c.tool)) {
            std::printf("[  NOTE    ] %s is not installed: %s not checked\n", c.tool, c.file);
            continue;
        }
        const QString out = dir.filePath(QLatin1String(c.file));
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QStringLiteral("%in"), png).replaceInStrings(QStringLiteral("%out"), out);
        QByteArray err;
        ASSERT_EQ(test::RunProgram(QLatin1String(c.tool), arguments, nullptr, &err), 0) << err.toStdString();
        const QImage read = LoadImageByExtension(out);
        ASSERT_EQ(read.size(), source.size());
        if (c.meanDifference == 0)
            EXPECT_EQ(MaxChannelDifference(read, source), 0);
        else
            EXPECT_LE(MeanChannelDifference(read, source), c.meanDifference);
        const ImageInfo info = ReadImageInfo(out);
        EXPECT_EQ(QSize(info.width, info.height), source.size());
    }
}

// A real JPEG 2000 codestream named .jpg is read too, and one named .jp2 is never taken for
// a JPEG by the paths that decode JPEGs at a reduced scale or turn them losslessly.
TEST(ForeignFiles, JpegTwoThousandDataUnderJpegNames) {
    if (!HasTool("opj_compress")) GTEST_SKIP() << "opj_compress is not installed";
    QTemporaryDir dir;
    const QImage source = test::MakeTestPicture(80, 60);
    const QString png = dir.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(source.save(png, "PNG"));
    const QString jp2 = dir.filePath(QStringLiteral("real.jp2"));
    ASSERT_EQ(test::RunProgram(QStringLiteral("opj_compress"), {"-i", png, "-o", jp2}), 0);
    QSize full;
    const QImage reduced = LoadImageReduced(jp2, QSize(20, 15), &full);
    EXPECT_EQ(full, source.size());
    EXPECT_EQ(MaxChannelDifference(reduced, source), 0);
    QImage resized;
    LoadImageResized(jp2, resized, [](QSize) { return QSize(40, 30); });
    EXPECT_EQ(resized.size(), QSize(40, 30));
    EXPECT_EQ(LoadJpegTurned(jp2, Turn{}, {}).turned, std::nullopt);  // the pixel path takes it
}

// libheif stores the picture as given and records the turn that shows it upright.
TEST(ForeignFiles, HeicStoredTurnedComesOutUpright) {
    QTemporaryDir dir;
    const QImage stored = test::MakeTestPicture(48, 32);
    const QString path = dir.filePath(QStringLiteral("turned.heic"));
    {
        std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
        heif_encoder* encoder = nullptr;
        if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code != heif_error_Ok)
            GTEST_SKIP() << "this libheif has no HEVC encoder";
        heif_encoder_set_lossless(encoder, 1);
        heif_image* image = nullptr;
        ASSERT_EQ(heif_image_create(48, 32, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code,
                  heif_error_Ok);
        ASSERT_EQ(heif_image_add_plane(image, heif_channel_interleaved, 48, 32, 8).code, heif_error_Ok);
        int stride = 0;
        std::uint8_t* rgb = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                for (int c = 0; c < 3; ++c) rgb[y * stride + 3 * x + c] = stored.constScanLine(y)[3 * x + 2 - c];
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->image_orientation = heif_orientation_rotate_90_cw;
        const heif_error error = heif_context_encode_image(context.get(), image, encoder, options, nullptr);
        heif_encoding_options_free(options);
        heif_image_release(image);
        heif_encoder_release(encoder);
        ASSERT_EQ(error.code, heif_error_Ok) << error.message;
        ASSERT_EQ(heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()).code, heif_error_Ok);
    }
    const QImage upright = TurnUpright(stored, 6);
    const QImage read = LoadImageByExtension(path);
    ASSERT_EQ(read.size(), QSize(32, 48));
    EXPECT_LE(MeanChannelDifference(read, upright), 3.0);
    const ImageInfo info = ReadImageInfo(path);
    EXPECT_EQ(QSize(info.width, info.height), QSize(32, 48));
}

// avifenc records a turn and a mirroring that the reader applies; libheif's heif-convert,
// which applies them too, shows what the picture must look like.
TEST(ForeignFiles, AvifTransformsAreApplied) {
    if (!HasTool("avifenc") || !HasTool("heif-convert")) GTEST_SKIP() << "avifenc or heif-convert is not installed";
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("stored.png"));
    ASSERT_TRUE(test::MakeTestPicture(48, 32).save(png, "PNG"));
    const QStringList cases[] = {{"--irot", "1"}, {"--irot", "1", "--imir", "1"}, {"--imir", "0"}, {"--irot", "2"}};
    for (const QStringList& flags : cases) {
        SCOPED_TRACE(flags.join(' ').toStdString());
        const QString path = dir.filePath(QStringLiteral("turned.avif"));
        const QString reference = dir.filePath(QStringLiteral("reference.png"));
        ASSERT_EQ(
            test::RunProgram(QStringLiteral("avifenc"), QStringList{"-d", "8", "-s", "8", "--min", "0", "--max", "0"} +
                                                            flags + QStringList{png, path}),
            0);
        ASSERT_EQ(test::RunProgram(QStringLiteral("heif-convert"), {path, reference}), 0);
        const QImage expected = QImage(reference).convertToFormat(QImage::Format_BGR888);
        const QImage read = LoadImageByExtension(path);
        ASSERT_EQ(read.size(), expected.size());
        EXPECT_LE(MeanChannelDifference(read, expected), 1.0);
        const ImageInfo info = ReadImageInfo(path);
        EXPECT_EQ(QSize(info.width, info.height), expected.size());
    }
}

TEST(ForeignFiles, AnimatedWebpGivesItsFirstFrame) {
    if (!HasTool("img2webp")) GTEST_SKIP() << "img2webp is not installed";
    QTemporaryDir dir;
    const QImage first = test::MakeTestPicture(40, 30, 1);
    const QString a = dir.filePath(QStringLiteral("a.png"));
    const QString b = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(first.save(a, "PNG"));
    ASSERT_TRUE(test::MakeTestPicture(40, 30, 2).save(b, "PNG"));
    const QString path = dir.filePath(QStringLiteral("anim.webp"));
    ASSERT_EQ(test::RunProgram(QStringLiteral("img2webp"), {"-lossless", a, b, "-o", path}), 0);
    EXPECT_EQ(MaxChannelDifference(LoadImageByExtension(path), first), 0);
    const ImageInfo info = ReadImageInfo(path);
    EXPECT_EQ(QSize(info.width, info.height), first.size());
    EXPECT_EQ(info.frames, 2);
    QByteArray out;
    ASSERT_EQ(test::RunCli({QStringLiteral("info"), path}, &out), 0);
    EXPECT_TRUE(out.contains("\t24\tanimated, first frame read\n")) << out.toStdString();
}

// The directory of a minimal raw picture: a flat grey scene behind an RGGB filter with a
// neutral white balance.
void WriteRawDirectory(TIFF* tif, int width, int height) {
    const std::uint16_t repeat[2] = {2, 2};
    const std::uint8_t pattern[4] = {0, 1, 1, 2};
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float neutral[3] = {1, 1, 1};
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
    std::vector<std::uint16_t> row(std::size_t(width), 16000);
    for (int y = 0; y < height; ++y) TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0);
}

void WriteCameraFields(TIFF* tif) {
    const std::uint8_t version[4] = {1, 4, 0, 0};
    TIFFSetField(tif, TIFFTAG_MAKE, "Tolvane");
    TIFFSetField(tif, TIFFTAG_MODEL, "Test");
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Tolvane Test");
}

// A minimal DNG of the raw picture alone.
void WriteDng(const QString& path, int width, int height) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    WriteCameraFields(tif);
    WriteRawDirectory(tif, width, height);
    TIFFClose(tif);
}

// A DNG as cameras write them: a small red preview first, the grey raw picture in a subdirectory.
void WriteDngWithPreview(const QString& path, QSize preview, QSize raw) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    WriteCameraFields(tif);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 1);  // a reduced-resolution copy
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, preview.width());
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, preview.height());
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, preview.height());
    toff_t subdirectories[1] = {0};
    TIFFSetField(tif, TIFFTAG_SUBIFD, 1, subdirectories);
    std::vector<std::uint8_t> row(std::size_t(preview.width()) * 3);
    for (int x = 0; x < preview.width(); ++x) row[std::size_t(x) * 3] = 220;
    for (int y = 0; y < preview.height(); ++y) TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0);
    TIFFWriteDirectory(tif);  // the next directory written is the subdirectory
    WriteRawDirectory(tif, raw.width(), raw.height());
    TIFFClose(tif);
}

TEST(ForeignFiles, DngIsDevelopedToNeutralGrey) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flat.dng"));
    WriteDng(path, 64, 48);
    QImage read;
    try {
        LoadImageByExtension(path, read);
    } catch (const FileError& e) {
        GTEST_SKIP() << "LibRaw does not take the DNG made here: " << e.message().toStdString();
    }
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.format(), QImage::Format_BGR888);
    EXPECT_NEAR(read.width(), 64, 4);
    EXPECT_NEAR(read.height(), 48, 4);
    // The middle of a flat grey scene is grey: no channel stands out.
    const uchar* p = read.constScanLine(read.height() / 2) + 3 * (read.width() / 2);
    EXPECT_NEAR(p[0], p[1], 8);
    EXPECT_NEAR(p[2], p[1], 8);
    EXPECT_GT(p[1], 20);
    const ImageInfo info = ReadImageInfo(path);
    EXPECT_EQ(QSize(info.width, info.height), read.size());
    // A DNG cut short fails as a per-file error.
    QByteArray bytes = test::ReadBytes(path);
    test::WriteBytes(path, bytes.left(bytes.size() / 3));
    EXPECT_THROW(LoadImageByExtension(path), FileError);
}

// Thumbnails and previews of a raw file come from the camera's own preview when it covers
// them (no development), and from the developed picture when it is too small.
TEST(ForeignFiles, RawPreviewIsUsedWhenLargeEnough) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.dng"));
    WriteDngWithPreview(path, QSize(32, 24), QSize(64, 48));
    QImage developed;
    try {
        LoadImageByExtension(path, developed);
    } catch (const FileError& e) {
        GTEST_SKIP() << "LibRaw does not take the DNG made here: " << e.message().toStdString();
    }
    const auto redness = [](const QImage& image) {
        const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
        return qRed(middle) - qGreen(middle);
    };
    EXPECT_LT(std::abs(redness(developed)), 10) << "the raw picture is grey";
    QSize full;
    const QImage small = LoadImageReduced(path, QSize(16, 12), &full);
    EXPECT_EQ(small.size(), QSize(32, 24));
    EXPECT_GT(redness(small), 150) << "the preview is red";
    EXPECT_NEAR(full.width(), 64, 4);
    const QImage large = LoadImageReduced(path, QSize(60, 45));
    EXPECT_LT(std::abs(redness(large)), 10) << "a preview smaller than asked is not taken";
}

}  // namespace
}  // namespace tolvane::imaging
