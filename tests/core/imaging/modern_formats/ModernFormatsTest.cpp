// WebP, AVIF, HEIC and JPEG XL through our own writers and readers: every output format of
// the newer set written and read back (lossless ones exactly), the JPEG 2000 names still
// written as JPEG data, damaged files failing as a per-file error, and the metadata of a
// photo carried into each of them.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/common/Error.h"
#include "core/imaging/FormatTable.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/OutputFormats.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::MaxChannelDifference;
using test::MeanChannelDifference;

struct RoundTrip {
    const char* name;
    const char* file;
    EncodeOptions options;
    int maxDifference;  // 0: exact
    double meanDifference;
};

EncodeOptions Lossless(bool webp, bool jxl) {
    EncodeOptions options;
    options.webpLossless = webp;
    options.jxlLossless = jxl;
    return options;
}

const RoundTrip kRoundTrips[] = {
    {"lossless WebP", "a.webp", Lossless(true, false), 0, 0},
    // The picture's sharp-edged 8-pixel checker of red is hard on 4:2:0 chroma; a channel
    // swap or a shifted row would differ by far more.
    {"lossy WebP", "b.webp", {}, 255, 12},
    {"AVIF", "c.avif", {}, 255, 12},
    {"HEIC", "d.heic", {}, 255, 12},
    {"HEIF", "e.HEIF", {}, 255, 12},
    {"lossless JPEG XL", "f.jxl", Lossless(false, true), 0, 0},
    {"lossy JPEG XL", "g.jxl", {}, 255, 7},
};

TEST(ModernFormats, WrittenAndReadBack) {
    QTemporaryDir dir;
    // Odd sizes catch row padding and partial blocks.
    const QImage source = test::MakeTestPicture(67, 45);
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.file));
        ASSERT_NO_THROW(SaveImageByExtension(source, path, c.options));
        const ImageInfo info = ReadImageInfo(path);
        EXPECT_EQ(QSize(info.width, info.height), source.size());
        const QImage back = LoadImageByExtension(path);
        ASSERT_EQ(back.size(), source.size());
        EXPECT_EQ(back.format(), QImage::Format_BGR888);
        EXPECT_LE(MaxChannelDifference(back, source), c.maxDifference);
        EXPECT_LE(MeanChannelDifference(back, source), c.meanDifference);
    }
}

TEST(ModernFormats, QualitySettingsReachTheEncoders) {
    QTemporaryDir dir;
    const QImage source = test::MakeTestPicture(96, 64);
    const auto sizeOf = [&](const char* name, EncodeOptions options) {
        const QString path = dir.filePath(QLatin1String(name));
        SaveImageByExtension(source, path, options);
        return test::ReadBytes(path).size();
    };
    EncodeOptions low, high;
    low.webpQuality = low.avifQuality = low.heifQuality = low.jxlQuality = 10;
    high.webpQuality = high.avifQuality = high.heifQuality = high.jxlQuality = 95;
    for (const char* name : {"q.webp", "q.avif", "q.heic", "q.jxl"})
        EXPECT_LT(sizeOf(name, low), sizeOf(name, high)) << name;
}

TEST(ModernFormats, JpegTwoThousandNamesStillWriteJpegData) {
    QTemporaryDir dir;
    const QImage source = test::MakeTestPicture(40, 30);
    for (const char* name : {"a.jp2", "b.j2k", "c.jpc", "d.j2c"}) {
        const QString path = dir.filePath(QLatin1String(name));
        SaveImageByExtension(source, path);
        EXPECT_TRUE(test::ReadBytes(path).startsWith("\xFF\xD8\xFF")) << name;
        EXPECT_EQ(LoadImageByExtension(path).size(), source.size()) << name;
    }
}

// Each kind cut short after its header, and cut inside it: a FileError naming the file,
// never a crash, and no image left behind. A header that survived may still be read by itself.
TEST(ModernFormats, TruncatedFilesFailCleanly) {
    QTemporaryDir dir;
    const QImage source = test::MakeTestPicture(64, 48);
    for (const char* name : {"t.webp", "t.avif", "t.heic", "t.jxl"}) {
        SCOPED_TRACE(name);
        const QString whole = dir.filePath(QStringLiteral("whole_") + QLatin1String(name));
        SaveImageByExtension(source, whole, Lossless(true, true));
        const QByteArray bytes = test::ReadBytes(whole);
        for (const qsizetype keep : {bytes.size() / 2, qsizetype(20)}) {
            const QString cut = dir.filePath(QStringLiteral("cut_") + QLatin1String(name));
            test::WriteBytes(cut, bytes.left(keep));
            QImage target = source;
            try {
                LoadImageByExtension(cut, target);
                ADD_FAILURE() << "read a file cut to " << keep << " bytes";
            } catch (const FileError& e) {
                EXPECT_TRUE(e.message().contains(cut)) << e.message().toStdString();
            }
            EXPECT_TRUE(target.isNull());
            try {
                const ImageInfo info = ReadImageInfo(cut);
                EXPECT_EQ(QSize(info.width, info.height), source.size()) << keep;
            } catch (const FileError&) {
            }
        }
    }
}

// The size a header claims is held to the pixel limit before anything is decoded.
TEST(ModernFormats, PixelLimitAppliesFromTheHeader) {
    QTemporaryDir dir;
    const QImage source = test::MakeTestPicture(100, 100);
    const std::int64_t saved = PixelLimit();
    for (const char* name : {"l.webp", "l.avif", "l.heic", "l.jxl"}) {
        const QString path = dir.filePath(QLatin1String(name));
        SaveImageByExtension(source, path);
        SetPixelLimit(100 * 99);
        EXPECT_THROW(LoadImageByExtension(path), FileError) << name;
        SetPixelLimit(saved);
        EXPECT_FALSE(LoadImageByExtension(path).isNull()) << name;
    }
}

// A photo's EXIF and XMP go into each newer format and, read from there, on into a JPEG.
TEST(ModernFormats, PhotoMetadataIsCarriedInAndOut) {
    if (test::RunProgram(QStringLiteral("exiftool"), {QStringLiteral("-ver")}) != 0)
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    SaveImageByExtension(test::MakeTestPicture(64, 48), jpeg);
    ASSERT_EQ(test::RunProgram(QStringLiteral("exiftool"),
                               {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                QStringLiteral("-EXIF:Artist=Tess Mandrell"), QStringLiteral("-XMP-dc:Title=Harbour"),
                                QStringLiteral("-EXIF:Orientation#=6"), jpeg}),
              0);
    SourceMetadata metadata;
    QImage picture;
    LoadImageByExtension(jpeg, picture, {}, &metadata);
    ASSERT_TRUE(metadata);
    for (const char* name : {"m.webp", "m.avif", "m.heic", "m.jxl"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        {
            std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
            ASSERT_NE(out, nullptr);
            EncodeImageByExtension(picture, path, out, {}, metadata);
            std::fclose(out);
        }
        QByteArray tags;
        test::RunProgram(QStringLiteral("exiftool"),
                         {QStringLiteral("-s3"), QStringLiteral("-n"), QStringLiteral("-Artist"),
                          QStringLiteral("-Title"), QStringLiteral("-Orientation"), path},
                         &tags);
        // The picture was read upright, so the output says it is.
        EXPECT_EQ(tags, QByteArray("Tess Mandrell\nHarbour\n1\n"));

        // Read from the new file in turn, the metadata goes on into a JPEG.
        SourceMetadata again;
        QImage read;
        LoadImageByExtension(path, read, {}, &again);
        ASSERT_TRUE(again);
        const QString onward = path + QStringLiteral(".jpg");
        std::FILE* out = std::fopen(QFile::encodeName(onward).constData(), "wb");
        ASSERT_NE(out, nullptr);
        EncodeImageByExtension(read, onward, out, {}, again);
        std::fclose(out);
        tags.clear();
        test::RunProgram(QStringLiteral("exiftool"),
                         {QStringLiteral("-s3"), QStringLiteral("-n"), QStringLiteral("-Artist"),
                          QStringLiteral("-Title"), QStringLiteral("-Orientation"), onward},
                         &tags);
        EXPECT_EQ(tags, QByteArray("Tess Mandrell\nHarbour\n1\n"));
    }
}

// A JPEG re-packed as JPEG XL gives back the very same JPEG (djxl rebuilds it), and a photo
// that a read would turn upright is left to the pixel path.
TEST(ModernFormats, JpegRepackedAsJxlRebuildsExactly) {
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    SaveImageByExtension(test::MakeTestPicture(61, 37), jpeg);
    const std::optional<QByteArray> packed = LoadJpegRepackedAsJxl(jpeg, {});
    ASSERT_TRUE(packed);
    const QString jxl = dir.filePath(QStringLiteral("photo.jxl"));
    test::WriteBytes(jxl, *packed);
    EXPECT_LE(MaxChannelDifference(LoadImageByExtension(jxl), LoadImageByExtension(jpeg)), 3);
    if (test::RunProgram(QStringLiteral("djxl"), {QStringLiteral("--help")}) >= 0) {
        const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.jpg"));
        ASSERT_EQ(test::RunProgram(QStringLiteral("djxl"), {jxl, rebuilt}), 0);
        EXPECT_EQ(test::ReadBytes(rebuilt), test::ReadBytes(jpeg));
    }
    EXPECT_TRUE(IsJpegToJxl("a.jpeg", "b.JXL"));
    EXPECT_FALSE(IsJpegToJxl("a.png", "b.jxl"));

    if (test::RunProgram(QStringLiteral("exiftool"), {QStringLiteral("-ver")}) != 0) return;
    ASSERT_EQ(test::RunProgram(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                            QStringLiteral("-EXIF:Orientation#=6"), jpeg}),
              0);
    EXPECT_EQ(LoadJpegRepackedAsJxl(jpeg, {}), std::nullopt);
    ReadOptions asStored;
    asStored.autoOrient = false;
    EXPECT_TRUE(LoadJpegRepackedAsJxl(jpeg, asStored));
}

TEST(ModernFormats, TableListsTheNewFormats) {
    EXPECT_EQ(ReadFilterMasks(kReadFilterAllFiles), QStringList({"*.*"}));
    EXPECT_EQ(ReadFilterMasks(28), QStringList({"*.heic", "*.heif"}));
    for (const char* mask : {"*.webp", "*.avif", "*.heic", "*.jxl", "*.cr3", "*.dng", "*.srw"})
        EXPECT_TRUE(ReadFilterMasks(kReadFilterAllSupported).contains(QLatin1String(mask))) << mask;
    // The original list keeps its indexes; the new formats follow the custom entry and a separator.
    EXPECT_EQ(OutputExtensionAt(25), ".pcx");
    EXPECT_EQ(OutputExtensionAt(kCustomExtensionIndex), "");
    EXPECT_EQ(OutputFormatAt(kOutputSeparatorIndex), nullptr);
    EXPECT_EQ(OutputExtensionAt(kAddedOutputFormatsFirst), ".webp");
    EXPECT_EQ(OutputFormatIndexOf(".JXL"), kAddedOutputFormatsFirst + 4);
    EXPECT_TRUE(IsAvailableOutputFormat("x.avif"));
    EXPECT_FALSE(IsAvailableOutputFormat("x.nef"));  // RAW is read only
    EXPECT_STREQ(OutputFormatAt(11)->label, "Jpeg2000 (*.jp2), JPEG data");
    const QStringList mime = ReadableMimeTypes();
    for (const char* type : {"image/webp", "image/avif", "image/heic", "image/jxl", "image/jp2", "image/x-adobe-dng"})
        EXPECT_TRUE(mime.contains(QLatin1String(type))) << type;
}

}  // namespace
}  // namespace tolvane::imaging
