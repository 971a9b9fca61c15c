// Our readers against independent decoders: each variant is made at test time by gm or
// ImageMagick (and, for variants neither writes, rewritten from their output), then
// decoded by us and by gm; the pixels must agree exactly. Where gm is known to be wrong
// (16-bit BMP channels it scales so that white is not white; OS/2 v2 palettes it reads
// from the wrong place; right-to-left Targa rows both tools ignore) ImageMagick, gm's
// reading of the file before the rewrite, or the picture itself is the reference instead.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "CodecTestSupport.h"
#include "FixtureRewrites.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using Rewrite = QByteArray (*)(const QByteArray&);

// Source5Bit: the test picture itself, within the loss of 5-bit channels.
enum class Reference { Gm, ImageMagick, GmBeforeRewrite, Source5Bit };

struct ReaderCase {
    const char* name;
    Codec (*codec)();
    const char* tool;     // gm or convert
    QStringList options;  // between the source and the output
    const char* output;   // output coder and file name, e.g. "bmp3:out.bmp"
    int bits;             // depth of the working image
    Rewrite rewrite = nullptr;
    Reference reference = Reference::Gm;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

QByteArray PcxPlanar(const QByteArray& bmp) { return PcxFromBmp4(bmp, true); }
QByteArray PcxPacked4(const QByteArray& bmp) { return PcxFromBmp4(bmp, false); }
QByteArray TgaTopLeft(const QByteArray& tga) { return TgaTopOrigin(tga, false); }
QByteArray TgaTopRight(const QByteArray& tga) { return TgaTopOrigin(tga, true); }

const QStringList kMono{"-monochrome"};
const QStringList k16Colors{"-colors", "16"};
const QStringList k200Colors{"-colors", "200"};
const QStringList kRle200{"-colors", "200", "-compress", "RLE"};
const QStringList kPalette50{"-colors", "50", "-type", "palette"};
const QStringList kGrey{"-colorspace", "gray"};
const QStringList kAlpha{"-alpha", "set"};
const QStringList kPlain{"-compress", "none"};
const QStringList kDeep{"-depth", "16"};

const ReaderCase kCases[] = {
    {"bmp_os2v1_24bit", BmpCodec, "convert", {}, "bmp2:out.bmp", 24},
    {"bmp_os2v1_4bit", BmpCodec, "convert", k16Colors, "bmp2:out.bmp", 8},
    {"bmp_24bit", BmpCodec, "convert", {}, "bmp3:out.bmp", 24},
    {"bmp_8bit", BmpCodec, "convert", k200Colors, "bmp3:out.bmp", 8},
    {"bmp_4bit", BmpCodec, "convert", k16Colors, "bmp3:out.bmp", 8},
    {"bmp_1bit", BmpCodec, "convert", kMono, "bmp3:out.bmp", 1},
    {"bmp_16bit_565_v5",
     BmpCodec,
     "convert",
     {"-define", "bmp:subtype=RGB565"},
     "bmp:out.bmp",
     24,
     nullptr,
     Reference::ImageMagick},
    {"bmp_16bit_555_bitfields",
     BmpCodec,
     "convert",
     {"-define", "bmp:subtype=RGB555"},
     "bmp:out.bmp",
     24,
     nullptr,
     Reference::ImageMagick},
    // ImageMagick's 16-bit BMP3 declares bit fields but leaves the masks out (and cannot
    // read it back itself).
    {"bmp_16bit_555_masks_missing",
     BmpCodec,
     "convert",
     {"-define", "bmp:subtype=RGB555"},
     "bmp3:out.bmp",
     24,
     nullptr,
     Reference::Source5Bit},
    {"bmp_16bit_555_plain",
     BmpCodec,
     "convert",
     {"-define", "bmp:subtype=RGB555"},
     "bmp:out.bmp",
     24,
     Bmp16WithoutMasks,
     Reference::ImageMagick},
    {"bmp_32bit_plain", BmpCodec, "convert", {"-alpha", "set", "-define", "bmp3:alpha=true"}, "bmp3:out.bmp", 24},
    {"bmp_32bit_bitfields_v5", BmpCodec, "convert", kAlpha, "bmp:out.bmp", 24},
    {"bmp_rle8", BmpCodec, "gm", kRle200, "bmp:out.bmp", 8},
    {"bmp_rle4", BmpCodec, "convert", k16Colors, "bmp3:out.bmp", 8, BmpRle4},
    {"bmp_top_down_24bit", BmpCodec, "convert", {}, "bmp3:out.bmp", 24, BmpTopDown},
    {"bmp_top_down_4bit", BmpCodec, "convert", k16Colors, "bmp3:out.bmp", 8, BmpTopDown},
    {"bmp_os2v2_8bit", BmpCodec, "convert", k200Colors, "bmp3:out.bmp", 8, BmpWithOs2V2Header,
     Reference::GmBeforeRewrite},
    {"pcx_24bit", PcxCodec, "gm", {}, "pcx:out.pcx", 24},
    {"pcx_8bit", PcxCodec, "gm", k200Colors, "pcx:out.pcx", 8},
    {"pcx_1bit", PcxCodec, "gm", kMono, "pcx:out.pcx", 1},
    {"pcx_4_planes", PcxCodec, "convert", k16Colors, "bmp3:out.pcx", 8, PcxPlanar},
    {"pcx_4bit_packed", PcxCodec, "convert", k16Colors, "bmp3:out.pcx", 8, PcxPacked4},
    {"pnm_p1", PnmCodec, "gm", kPlain, "pbm:out.pnm", 1},
    {"pnm_p2", PnmCodec, "gm", kPlain, "pgm:out.pnm", 8},
    {"pnm_p3", PnmCodec, "gm", kPlain, "ppm:out.pnm", 24},
    {"pnm_p4", PnmCodec, "gm", {}, "pbm:out.pnm", 1},
    {"pnm_p5", PnmCodec, "gm", {}, "pgm:out.pnm", 8},
    {"pnm_p6", PnmCodec, "gm", {}, "ppm:out.pnm", 24},
    {"pnm_p5_16bit", PnmCodec, "gm", kDeep, "pgm:out.pnm", 16},
    {"pnm_p6_16bit", PnmCodec, "gm", kDeep, "ppm:out.pnm", 24},
    {"pnm_p3_16bit", PnmCodec, "gm", {"-depth", "16", "-compress", "none"}, "ppm:out.pnm", 24},
    {"tga_type1", TgaCodec, "convert", kPalette50, "tga:out.tga", 8},
    {"tga_type2", TgaCodec, "convert", {}, "tga:out.tga", 24},
    {"tga_type2_32bit", TgaCodec, "convert", kAlpha, "tga:out.tga", 24},
    {"tga_type3", TgaCodec, "convert", kGrey, "tga:out.tga", 8},
    {"tga_type9", TgaCodec, "convert", {"-colors", "50", "-type", "palette", "-compress", "RLE"}, "tga:out.tga", 8},
    {"tga_type10", TgaCodec, "convert", {"-compress", "RLE"}, "tga:out.tga", 24},
    {"tga_type11", TgaCodec, "convert", {"-colorspace", "gray", "-compress", "RLE"}, "tga:out.tga", 8},
    {"tga_top_left", TgaCodec, "convert", {}, "tga:out.tga", 24, TgaTopLeft},
    {"tga_top_right", TgaCodec, "convert", {}, "tga:out.tga", 24, TgaTopRight, Reference::GmBeforeRewrite},
};

class ReaderAgainstGm : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderAgainstGm, DecodesLikeGm) {
    const ReaderCase& c = GetParam();
    QTemporaryDir dir;
    const QString source = dir.filePath("source.ppm");
    ASSERT_TRUE(TestPicture().save(source, "PPM"));
    const QString output = QString::fromLatin1(c.output);
    const QString made = dir.filePath(output.section(':', 1));
    ASSERT_TRUE(RunTool(c.tool, QStringList{source} + c.options + QStringList{output.section(':', 0, 0) + ':' + made}))
        << "the tool could not make the variant";
    const QImage beforeRewrite = c.reference == Reference::GmBeforeRewrite ? DecodeWithGm(made) : QImage();
    QByteArray bytes = ReadBytes(made);
    if (c.rewrite) bytes = c.rewrite(bytes);
    const QString file = dir.filePath(QStringLiteral("variant.") + QFileInfo(made).suffix());
    WriteBytes(file, bytes);

    const Codec codec = c.codec();
    QImage ours;
    ASSERT_NO_THROW(ours = DecodeBytes(codec.decode, bytes));
    EXPECT_EQ(imaging::BitsPerPixel(ours), c.bits);
    const imaging::ImageInfo info = codec.probe(AsBytes(bytes));
    EXPECT_EQ(info.width, ours.width());
    EXPECT_EQ(info.height, ours.height());
    EXPECT_EQ(info.bitsPerPixel, c.bits);

    const QImage reference = c.reference == Reference::Gm                ? DecodeWithGm(file)
                             : c.reference == Reference::ImageMagick     ? DecodeWithImageMagick(file)
                             : c.reference == Reference::GmBeforeRewrite ? beforeRewrite
                                                                         : TestPicture();
    ASSERT_FALSE(reference.isNull()) << "the reference decoder cannot read the variant";
    // Deep samples go through two 16-to-8-bit roundings on our side (ours, then Qt's).
    const int tolerance = c.reference == Reference::Source5Bit ? 8 : c.bits == 16 ? 1 : 0;
    EXPECT_EQ(CompareToReference(ours, reference, tolerance), "");
}

INSTANTIATE_TEST_SUITE_P(Variants, ReaderAgainstGm, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane::test
