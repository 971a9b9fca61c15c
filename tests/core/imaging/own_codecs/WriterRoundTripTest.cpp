// Every writer of ours: what it writes reads back through our reader with the expected
// working format and pixels, and gm reads the same pixels from the file.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CodecTestSupport.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using imaging::BmpDepth;
using imaging::PnmKind;

// Encodes each test picture with one of our writers, decodes the bytes with our matching reader
// and checks the working format and the pixels, then writes the same bytes to a file and checks
// what gm decodes from it. Each WriterCase row pairs an encoder with a codec, a file suffix, a
// picture factory and the format expected back. An optional tolerance and expected-picture factory
// cover rows where the writer itself turns colour or 16-bit grey into 8-bit grey. The small
// factories build fresh inputs from the shared test pictures, and the table runs once per row as a
// named parameterised test.
QImage Colour() { return TestPicture(); }
QImage Bilevel() { return BilevelPicture(); }
QImage Grey() { return GreyPicture(); }
// 16-bit grey has no 8-bit form to store directly, so it drives the writers' conversion paths: the
// stored BMP reads back as 24-bit and the graymap needs a tolerance of 1.
QImage Grey16() { return TestPicture().convertToFormat(QImage::Format_Grayscale16); }
// Threshold dithering maps each pixel to a palette entry without spreading error to its
// neighbours, so the indexed picture is a fixed function of the colour one.
QImage Indexed() { return TestPicture().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither); }
// Bilevel with white at index 0: writers that fix the meaning of a set bit must flip it.
QImage BilevelWhiteFirst() {
    QImage image = BilevelPicture();
    // invertPixels flips each pixel's index, and the table set next decides which colours those
    // indices show; the round trip compares decoded colours against this image as it stands.
    image.invertPixels();
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return image;
}
// The colour picture as gm turns it into grey (Rec. 601 luminance), as a reference.
QImage ColourAsGreyByGm() {
    // The directory and both files are removed on return, but the QImage has already loaded the
    // grey file by then; any failure gives an empty image.
    QTemporaryDir dir;
    const QString source = dir.filePath("colour.ppm"), grey = dir.filePath("grey.pgm");
    // The picture reaches gm as PPM so that gm's own grey conversion, not ours, makes the
    // reference.
    if (!Colour().save(source, "PPM") || !RunTool("gm", {source, "-colorspace", "gray", grey})) return {};
    return QImage(grey);
}
// Only black and white, held as 24-bit colour.
QImage BlackAndWhiteColour() { return BilevelPicture().convertToFormat(QImage::Format_BGR888); }

// Wraps a writer and its depth or kind into the Encoder shape the table stores; the choice is
// captured by value in the lambda.
Encoder Bmp(BmpDepth depth) {
    return [depth](const QImage& image, std::FILE* out) { imaging::EncodeBmp(image, out, depth); };
}
Encoder Pnm(PnmKind kind) {
    return [kind](const QImage& image, std::FILE* out) { imaging::EncodePnm(image, out, kind); };
}

// codec, input and expected are function pointers, so every test run builds its own objects
// instead of sharing ones made at static initialisation.
struct WriterCase {
    const char* name;
    Encoder encode;
    Codec (*codec)();
    const char* suffix;
    QImage (*input)();
    QImage::Format format;           // of the image read back
    int tolerance = 0;               // for grey made from other depths
    QImage (*expected)() = nullptr;  // the pixels read back, when not the input's
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

// Rows without tolerance or expected factory must read back exactly as their input. The format
// column shows what each writer chooses: bmp_grey_as_24bit, for example, records that BilevelOr24
// writes a non-bilevel picture as 24-bit. The AnyMap rows carry the suffix matching what the
// writer picks from the input: pbm for bilevel, ppm for colour.
const WriterCase kCases[] = {
    {"bmp_colour", Bmp(BmpDepth::BilevelOr24), BmpCodec, "bmp", Colour, QImage::Format_BGR888},
    {"bmp_bilevel", Bmp(BmpDepth::BilevelOr24), BmpCodec, "bmp", Bilevel, QImage::Format_Mono},
    {"bmp_grey_as_24bit", Bmp(BmpDepth::BilevelOr24), BmpCodec, "bmp", Grey, QImage::Format_BGR888},
    {"bmp_indexed_as_24bit", Bmp(BmpDepth::BilevelOr24), BmpCodec, "bmp", Indexed, QImage::Format_BGR888},
    {"bmp_stored_bilevel", Bmp(BmpDepth::AsStored), BmpCodec, "bmp", BilevelWhiteFirst, QImage::Format_Mono},
    {"bmp_stored_indexed", Bmp(BmpDepth::AsStored), BmpCodec, "bmp", Indexed, QImage::Format_Indexed8},
    {"bmp_stored_grey", Bmp(BmpDepth::AsStored), BmpCodec, "bmp", Grey, QImage::Format_Indexed8},
    {"bmp_stored_grey16", Bmp(BmpDepth::AsStored), BmpCodec, "bmp", Grey16, QImage::Format_BGR888},
    {"bmp_stored_colour", Bmp(BmpDepth::AsStored), BmpCodec, "bmp", Colour, QImage::Format_BGR888},
    {"pcx_colour", imaging::EncodePcx, PcxCodec, "pcx", Colour, QImage::Format_BGR888},
    {"pcx_grey", imaging::EncodePcx, PcxCodec, "pcx", Grey, QImage::Format_BGR888},
    {"pcx_bilevel", imaging::EncodePcx, PcxCodec, "pcx", Bilevel, QImage::Format_Mono},
    {"pcx_bilevel_white_first", imaging::EncodePcx, PcxCodec, "pcx", BilevelWhiteFirst, QImage::Format_Mono},
    {"pbm_bilevel", Pnm(PnmKind::Bitmap), PnmCodec, "pbm", Bilevel, QImage::Format_Mono},
    {"pbm_bilevel_white_first", Pnm(PnmKind::Bitmap), PnmCodec, "pbm", BilevelWhiteFirst, QImage::Format_Mono},
    {"pbm_thresholded_colour", Pnm(PnmKind::Bitmap), PnmCodec, "pbm", BlackAndWhiteColour, QImage::Format_Mono},
    {"pgm_grey", Pnm(PnmKind::Graymap), PnmCodec, "pgm", Grey, QImage::Format_Grayscale8},
    {"pgm_from_colour", Pnm(PnmKind::Graymap), PnmCodec, "pgm", Colour, QImage::Format_Grayscale8, 1, ColourAsGreyByGm},
    {"pgm_from_grey16", Pnm(PnmKind::Graymap), PnmCodec, "pgm", Grey16, QImage::Format_Grayscale8, 1},
    {"ppm_colour", Pnm(PnmKind::Pixmap), PnmCodec, "ppm", Colour, QImage::Format_BGR888},
    {"ppm_indexed", Pnm(PnmKind::Pixmap), PnmCodec, "ppm", Indexed, QImage::Format_BGR888},
    {"pxm_bilevel", Pnm(PnmKind::AnyMap), PnmCodec, "pbm", Bilevel, QImage::Format_Mono},
    {"pxm_colour", Pnm(PnmKind::AnyMap), PnmCodec, "ppm", Colour, QImage::Format_BGR888},
    {"tga_colour", imaging::EncodeTga, TgaCodec, "tga", Colour, QImage::Format_BGR888},
    {"tga_bilevel", imaging::EncodeTga, TgaCodec, "tga", Bilevel, QImage::Format_BGR888},
    {"tga_grey", imaging::EncodeTga, TgaCodec, "tga", Grey, QImage::Format_BGR888},
};

class WriterRoundTrip : public testing::TestWithParam<WriterCase> {};

TEST_P(WriterRoundTrip, ReadsBackByUsAndByGm) {
    const WriterCase& c = GetParam();
    const QImage input = c.input();
    // With no expected factory the input is its own reference, as for bmp_colour.
    const QImage expected = c.expected ? c.expected() : input;
    const QByteArray bytes = EncodeBytes(c.encode, input);
    // An empty encoding would make every later check fail for the same known reason, so the test
    // stops here.
    ASSERT_FALSE(bytes.isEmpty());

    const QImage ours = DecodeBytes(c.codec().decode, bytes);
    EXPECT_EQ(ours.format(), c.format);
    EXPECT_EQ(CompareToReference(ours, expected, c.tolerance), "");
    // The colour tables are compared only when both sides are indexed; a grey input that reads
    // back as Indexed8 is judged by its pixels alone.
    if (c.format == QImage::Format_Indexed8 && input.format() == QImage::Format_Indexed8) {
        EXPECT_EQ(ours.colorTable(), input.colorTable());
    }

    QTemporaryDir dir;
    // The suffix names the temporary file handed to gm.
    const QString file = dir.filePath(QStringLiteral("written.") + QLatin1String(c.suffix));
    WriteBytes(file, bytes);
    // Same bytes, same reference and tolerance: our reader and gm must each match the expected
    // picture, not merely each other.
    EXPECT_EQ(CompareToReference(DecodeWithGm(file), expected, c.tolerance), "") << "as gm reads it";
}

// Each row's name becomes the test's suffix, so a failure reads as, for example,
// Writers/WriterRoundTrip.ReadsBackByUsAndByGm/bmp_colour.
INSTANTIATE_TEST_SUITE_P(Writers, WriterRoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane::test
