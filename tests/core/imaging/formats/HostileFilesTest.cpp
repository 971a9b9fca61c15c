// Files an attacker or a careless download brings: kinds no reader is trusted with, content
// that does not match its name, decompression bombs, files too large to be images; and the
// size limits of the PNG codec, which must not stop at sizes the format allows.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::WriteBytes;

class HostileFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { SetPixelLimit(kDefaultPixelLimit); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The reason LoadImageByExtension gives for `file`, or "" when it read an image.
    static std::string FailureOf(const QString& file) {
        QImage target = test::MakeTestPicture(4, 4);
        try {
            LoadImageByExtension(file, target);
            return {};
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), file);
            EXPECT_TRUE(target.isNull());
            return e.reason().toStdString();
        }
    }

    QTemporaryDir dir;
};

TEST_F(HostileFiles, KindsWithoutATrustedReaderAreRefusedByName) {
    SaveImageByExtension(test::MakeTestPicture(6, 5), Path(QStringLiteral("p.png")));
    const QByteArray pngBytes = test::ReadBytes(Path(QStringLiteral("p.png")));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"x.msl", "<?xml version=\"1.0\"?><image><read filename=\"x.png\" /></image>\n"},
        {"x.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>"},
        {"x.mvg", "viewbox 0 0 9 9\n"},
        {"x.txt", "hello"},
        {"x.ps", "%!PS\n"},
        {"x.wmf", "\xD7\xCD\xC6\x9A"},
        {"x.psp", "Paint Shop Pro Image File\n"},
        // Content is never guessed at: a PNG under a name we have no reader for stays unread.
        {"photo.xcf", pngBytes},
        {"noextension", pngBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Path(QLatin1String(c.name));
        WriteBytes(file, c.bytes);
        EXPECT_EQ(FailureOf(file), "this kind of file cannot be read");
        try {
            ReadImageInfo(file);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), file + QStringLiteral(": this kind of file cannot be read"));
        }
    }
}

// Behind the format table, ImageMagick's own policy refuses every coder but the five raster
// ones, even when asked for by name.
TEST_F(HostileFiles, ImageMagickRefusesScriptAndVectorCodersItself) {
    const QByteArray script = "<?xml version=\"1.0\"?><image><read filename=\"x.png\" /></image>\n";
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>";
    for (const auto& [coder, bytes] : {std::pair{"MSL", script}, std::pair{"SVG", svg}, std::pair{"MVG", svg},
                                       std::pair{"TEXT", svg}, std::pair{"PS", QByteArray("%!PS\n")}}) {
        SCOPED_TRACE(coder);
        QImage target;
        const Bytes data(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size()));
        EXPECT_THROW(DecodeMagick(data, coder, target, DecodeLimits{}), CodecError);
        EXPECT_TRUE(target.isNull());
    }
}

TEST_F(HostileFiles, SgiNamesAreReadAsSgiOnly) {
    const QImage picture = test::MakeTestPicture(13, 7);
    SaveImageByExtension(picture, Path(QStringLiteral("p.ppm")));
    for (const char* name : {"a.sgi", "a.rgb", "a.bw", "a.rgba"}) {
        SCOPED_TRACE(name);
        const QString file = Path(QLatin1String(name));
        ASSERT_EQ(test::RunProgram(QStringLiteral("gm"), {QStringLiteral("convert"), Path(QStringLiteral("p.ppm")),
                                                          QStringLiteral("sgi:") + file}),
                  0);
        QImage back;
        ASSERT_NO_THROW(back = LoadImageByExtension(file));
        EXPECT_EQ(test::MaxChannelDifference(back, picture), 0);
    }
    // .rgb is raw samples to ImageMagick; raw bytes under that name are no SGI image.
    WriteBytes(Path(QStringLiteral("raw.rgb")), QByteArray(3 * 16, '\x7F'));
    EXPECT_NE(FailureOf(Path(QStringLiteral("raw.rgb"))), "");
}

TEST_F(HostileFiles, DecompressionBombsStopAtTheNamedLimit) {
    auto le16 = [](int v) { return QByteArray(1, char(v)) + char(v >> 8); };
    auto le32 = [&](quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); };
    // A run-length bitmap of 16383 x 16383 pixels whose data ends at once: 64 bytes.
    QByteArray bmp = "BM" + le32(64) + le32(0) + le32(62);
    bmp += le32(40) + le32(16383) + le32(16383) + le16(1) + le16(8) + le32(1) + le32(2) + le32(0) + le32(0) + le32(2) +
           le32(0);
    bmp += QByteArray(8, '\0') + QByteArray("\x00\x01", 2);
    ASSERT_EQ(bmp.size(), 64);
    // A GIF whose screen and only frame are 16383 x 16383 pixels.
    QByteArray gif = "GIF89a" + le16(16383) + le16(16383) + QByteArray("\x00\x00\x00", 3);
    gif += "," + le32(0) + le16(16383) + le16(16383) + QByteArray("\x00\x02\x02\x4C\x01\x00;", 7);
    for (const auto& [name, bytes] : {std::pair{"bomb.rle", bmp}, std::pair{"bomb.gif", gif}}) {
        SCOPED_TRACE(name);
        const QString file = Path(QLatin1String(name));
        WriteBytes(file, bytes);
        EXPECT_EQ(FailureOf(file),
                  "the image is too large: 16383 x 16383 pixels is more than the limit of 178956970 pixels");
        SetPixelLimit(std::int64_t(16383) * 16383);
        EXPECT_EQ(FailureOf(file).find("limit"), std::string::npos) << "a raised limit lets the size through";
        SetPixelLimit(kDefaultPixelLimit);
    }
}

TEST_F(HostileFiles, FileTooLargeForAnyImageIsRefusedUnread) {
    SetPixelLimit(1000);
    const QString file = Path(QStringLiteral("huge.png"));
    QFile huge(file);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(200) << 20));  // sparse: costs no disk
    huge.close();
    EXPECT_EQ(FailureOf(file),
              "the file is 209715200 bytes, too large to hold an image within the limit of 1000 pixels");
}

TEST_F(HostileFiles, PngSidesOverAMillionPixelsAreWrittenAndRead) {
    for (const QSize size : {QSize(1'000'001, 1), QSize(1, 1'000'001)}) {
        SCOPED_TRACE(size.width());
        QImage mono(size, QImage::Format_Mono);
        mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        mono.fill(1);
        mono.setPixel(size.width() - 1, size.height() - 1, 0);
        const QString file = Path(QStringLiteral("long.png"));
        ASSERT_NO_THROW(SaveImageByExtension(mono, file));
        const QImage back = LoadImageByExtension(file);
        ASSERT_EQ(back.size(), size);
        EXPECT_EQ(back.pixelIndex(size.width() - 1, size.height() - 1), 0);
        EXPECT_EQ(back.pixelIndex(0, 0), 1);
    }
}

}  // namespace
}  // namespace tolvane::imaging
