// Every output extension through SaveImageByExtension and back through
// LoadImageByExtension, checked against GraphicsMagick where it knows the format; and the
// extension rules that decide which codec a name gets.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/OutputFormats.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::MaxChannelDifference;
using test::MeanChannelDifference;

enum class Kind {
    Exact,    // lossless 24-bit
    Jpeg,     // lossy, close to the source
    Gif,      // dithered to 256 colours
    Grey,     // written as grey
    Bilevel,  // written as 1-bit
    BmpData,  // a Windows bitmap under an icon, cursor or BLZ name
};

struct Expectation {
    Kind kind;
    const char* gmCoder;  // how GraphicsMagick must be told the content ("" = by name)
};

const std::map<std::string, Expectation>& Expectations() {
    static const std::map<std::string, Expectation> table = {
        {".bmp", {Kind::Exact, ""}},       {".dib", {Kind::Exact, "bmp:"}},   {".rle", {Kind::Exact, "bmp:"}},
        {".blz", {Kind::BmpData, "bmp:"}}, {".cur", {Kind::BmpData, "bmp:"}}, {".ico", {Kind::BmpData, "bmp:"}},
        {".fax", {Kind::Exact, "tiff:"}},  {".gif", {Kind::Gif, ""}},         {".jpg", {Kind::Jpeg, ""}},
        {".jpeg", {Kind::Jpeg, ""}},       {".jpe", {Kind::Jpeg, "jpeg:"}},   {".jp2", {Kind::Jpeg, "jpeg:"}},
        {".j2k", {Kind::Jpeg, "jpeg:"}},   {".jpc", {Kind::Jpeg, "jpeg:"}},   {".j2c", {Kind::Jpeg, "jpeg:"}},
        {".tif", {Kind::Exact, ""}},       {".tiff", {Kind::Exact, ""}},      {".g3n", {Kind::Exact, "tiff:"}},
        {".g3f", {Kind::Exact, "tiff:"}},  {".png", {Kind::Exact, ""}},       {".pbm", {Kind::Bilevel, ""}},
        {".pgm", {Kind::Grey, ""}},        {".ppm", {Kind::Exact, ""}},       {".targa", {Kind::Exact, "tga:"}},
        {".pcc", {Kind::Exact, "pcx:"}},   {".pcx", {Kind::Exact, ""}},
    };
    return table;
}

class ImageFormats : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // Odd sizes: row padding, partial blocks and bytes of bits.
    const QImage picture = test::MakeTestPicture(61, 37);
};

TEST_F(ImageFormats, EveryOutputExtensionRoundTrips) {
    const auto formats = OutputFormatTable().first(kOutputFormatCount);
    ASSERT_EQ(Expectations().size(), formats.size());
    for (const OutputFormat& format : formats) {
        const std::string ext = format.extension;
        SCOPED_TRACE(ext);
        ASSERT_EQ(Expectations().count(ext), 1u);
        const Expectation expect = Expectations().at(ext);
        const QString file = Path(QStringLiteral("round") + QString::fromStdString(ext));
        ASSERT_NO_THROW(SaveImageByExtension(picture, file));

        if (expect.kind == Kind::BmpData) {
            EXPECT_TRUE(test::ReadBytes(file).startsWith("BM"));
        }
        // The program reads back what it writes, under the same name.
        QImage ours;
        ASSERT_NO_THROW(ours = LoadImageByExtension(file));
        const ImageInfo info = ReadImageInfo(file);
        EXPECT_EQ(QSize(info.width, info.height), ours.size());
        EXPECT_EQ(info.bitsPerPixel, BitsPerPixel(ours));
        const QImage gm = test::DecodeWithGm(QString::fromLatin1(expect.gmCoder) + file);
        ASSERT_FALSE(gm.isNull()) << "GraphicsMagick cannot read it";
        // The difference measures give -1 for pictures of another size, which every
        // "less than" below would accept.
        ASSERT_EQ(ours.size(), picture.size());
        ASSERT_EQ(gm.size(), picture.size());

        switch (expect.kind) {
            case Kind::Exact:
            case Kind::BmpData:
                EXPECT_EQ(MaxChannelDifference(ours, picture), 0);
                EXPECT_EQ(MaxChannelDifference(gm, picture), 0);
                break;
            case Kind::Jpeg:
                // The picture's 8-pixel red checkerboard is hard on 4:2:0 chroma.
                EXPECT_LT(MeanChannelDifference(ours, picture), 12.0);
                EXPECT_LE(MaxChannelDifference(ours, gm), 1);
                break;
            case Kind::Gif:
                EXPECT_EQ(ours.format(), QImage::Format_Indexed8);
                EXPECT_LT(MeanChannelDifference(ours, picture), 6.0);
                EXPECT_EQ(MaxChannelDifference(ours, gm), 0);
                break;
            case Kind::Grey:
                EXPECT_EQ(BitsPerPixel(ours), 8);
                EXPECT_EQ(MaxChannelDifference(ours, gm), 0);
                break;
            case Kind::Bilevel:
                EXPECT_EQ(ours.format(), QImage::Format_Mono);
                EXPECT_EQ(MaxChannelDifference(ours, gm), 0);
                break;
        }
    }
}

// A bilevel picture stays bilevel in every format that has a 1-bit form.
TEST_F(ImageFormats, BilevelStaysBilevelWhereTheFormatCan) {
    QImage mono(45, 23, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // index 0 white, as fax images often are
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x) mono.setPixel(x, y, ((x * 7 + y * 3) % 5) < 2 ? 1 : 0);
    for (const char* ext : {".bmp", ".tif", ".png", ".pbm", ".pcx"}) {
        SCOPED_TRACE(ext);
        const QString file = Path(QStringLiteral("mono") + QLatin1String(ext));
        ASSERT_NO_THROW(SaveImageByExtension(mono, file));
        EXPECT_EQ(ReadImageInfo(file).bitsPerPixel, 1);
        const QImage back = LoadImageByExtension(file);
        EXPECT_EQ(back.format(), QImage::Format_Mono);
        EXPECT_EQ(MaxChannelDifference(back, mono), 0);
        EXPECT_EQ(MaxChannelDifference(test::DecodeWithGm(file), mono), 0);
    }
}

TEST_F(ImageFormats, ExtensionCaseIsIgnored) {
    const QString file = Path(QStringLiteral("Holiday.JPG"));
    SaveImageByExtension(picture, file);
    EXPECT_TRUE(test::ReadBytes(file).startsWith("\xFF\xD8"));
    const QImage back = LoadImageByExtension(file);
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_LT(MeanChannelDifference(back, picture), 12.0);
}

TEST_F(ImageFormats, JpegTwoThousandNamesHoldTheSameJpegData) {
    SaveImageByExtension(picture, Path(QStringLiteral("a.jpg")));
    SaveImageByExtension(picture, Path(QStringLiteral("a.jp2")));
    EXPECT_EQ(test::ReadBytes(Path(QStringLiteral("a.jp2"))), test::ReadBytes(Path(QStringLiteral("a.jpg"))));
    EXPECT_EQ(MaxChannelDifference(LoadImageByExtension(Path(QStringLiteral("a.jp2"))),
                                   LoadImageByExtension(Path(QStringLiteral("a.jpg")))),
              0);
}

TEST_F(ImageFormats, NameWithoutExtensionIsWrittenAsBitmapAndReadByContent) {
    const QString file = Path(QStringLiteral("noextension"));
    SaveImageByExtension(picture, file);
    EXPECT_TRUE(test::ReadBytes(file).startsWith("BM"));
    EXPECT_EQ(MaxChannelDifference(LoadImageByExtension(file), picture), 0);
}

TEST_F(ImageFormats, MissingGifIsAnErrorNamingTheFile) {
    // An unreadable GIF must not leave the previous image in place to be written under a
    // new name: it raises like every other reader.
    QImage target = picture;
    const QString file = Path(QStringLiteral("absent.gif"));
    try {
        LoadImageByExtension(file, target);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(file));
    }
}

TEST_F(ImageFormats, ContentIsNeverSniffed) {
    const QString file = Path(QStringLiteral("really-a-jpeg.png"));
    SaveImageByExtension(picture, Path(QStringLiteral("really-a-jpeg.jpg")));
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("really-a-jpeg.jpg")), file));
    EXPECT_THROW(LoadImageByExtension(file), FileError);
    EXPECT_THROW(ReadImageInfo(file), FileError);
}

}  // namespace
}  // namespace tolvane::imaging
