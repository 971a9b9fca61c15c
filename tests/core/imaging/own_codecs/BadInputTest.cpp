// Hostile input: every reader refuses broken files with a clear reason and no crash, and
// repairs the faults that real files carry (runs past the row, indexes past the palette).

#include <gtest/gtest.h>

#include <QtEndian>

#include "CodecTestSupport.h"

namespace tolvane::test {
namespace {

QByteArray Le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian(std::uint16_t(v), b.data());
    return b;
}
QByteArray Le32(std::int64_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(std::uint32_t(v), b.data());
    return b;
}

// A BMP with a 40-byte header around the given palette (BGRA entries) and pixel bytes.
QByteArray Bmp(std::int64_t width, std::int64_t height, int bits, int compression, const QByteArray& palette,
               const QByteArray& pixels) {
    const int offset = 14 + 40 + int(palette.size());
    return "BM" + Le32(offset + pixels.size()) + Le32(0) + Le32(offset) + Le32(40) + Le32(width) + Le32(height) +
           Le16(1) + Le16(bits) + Le32(compression) + Le32(pixels.size()) + Le32(0) + Le32(0) +
           Le32(palette.size() / 4) + Le32(0) + palette + pixels;
}

// A Targa header (no ID field) followed by `rest`.
QByteArray Tga(int type, int mapLength, int mapBits, int width, int height, int bits, const QByteArray& rest) {
    return QByteArray(1, '\0') + char(mapLength ? 1 : 0) + char(type) + Le16(0) + Le16(mapLength) + char(mapBits) +
           Le16(0) + Le16(0) + Le16(width) + Le16(height) + char(bits) + char(0x20) + rest;
}

// A PCX header for one plane of `bits` bits, RLE coded, followed by `rest`.
QByteArray Pcx(int width, int height, int bits, int planes, int bytesPerLine, const QByteArray& rest) {
    QByteArray header(128, '\0');
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = char(bits);
    header.replace(8, 2, Le16(width - 1));
    header.replace(10, 2, Le16(height - 1));
    header[65] = char(planes);
    header.replace(66, 2, Le16(bytesPerLine));
    return header + rest;
}

// An icon directory with one entry pointing at `offset`, followed by `rest`.
QByteArray Ico(int size, std::int64_t bytesInEntry, std::int64_t offset, const QByteArray& rest) {
    return Le16(0) + Le16(1) + Le16(1) + char(size) + char(size) + Le16(0) + Le16(1) + Le16(32) + Le32(bytesInEntry) +
           Le32(offset) + rest;
}

QByteArray Bgr24Pixels(int width, int height) { return QByteArray(((width * 3 + 3) / 4) * 4 * height, '\x40'); }
QByteArray GoodBmp() { return Bmp(5, 4, 24, 0, {}, Bgr24Pixels(5, 4)); }
QByteArray GoodTga() { return Tga(2, 0, 0, 5, 4, 24, QByteArray(5 * 4 * 3, '\x10')); }
QByteArray GoodPcx() { return Pcx(4, 2, 8, 1, 4, QByteArray(8, '\x01')); }
QByteArray GoodDib() {
    return Le32(40) + Le32(2) + Le32(4) + Le16(1) + Le16(24) + QByteArray(24, '\0') + QByteArray(16, '\x30');
}

struct BadCase {
    const char* name;
    Codec (*codec)();
    QByteArray bytes;
    const char* reason;  // part of the error's text
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::vector<BadCase> Cases() {
    return {
        {"bmp_empty", BmpCodec, {}, "truncated"},
        {"bmp_not_a_bmp", BmpCodec, QByteArray("GIF89a and more bytes"), "not a BMP"},
        {"bmp_truncated_header", BmpCodec, GoodBmp().left(30), "truncated"},
        {"bmp_truncated_pixels", BmpCodec, GoodBmp().chopped(20), "truncated"},
        {"bmp_absurd_size", BmpCodec, Bmp(100000, 100000, 24, 0, {}, Bgr24Pixels(5, 4)), "too large"},
        {"bmp_negative_width", BmpCodec, Bmp(-5, 4, 24, 0, {}, Bgr24Pixels(5, 4)), "invalid image size"},
        {"bmp_bit_depth_7", BmpCodec, Bmp(5, 4, 7, 0, {}, Bgr24Pixels(5, 4)), "bit depth"},
        {"bmp_unknown_compression", BmpCodec, Bmp(5, 4, 24, 9, {}, Bgr24Pixels(5, 4)), "compression"},
        {"bmp_rle8_with_24bit", BmpCodec, Bmp(5, 4, 24, 1, {}, Bgr24Pixels(5, 4)), "RLE8"},
        {"bmp_rle8_truncated", BmpCodec, Bmp(4, 3, 8, 1, QByteArray(8, '\0'), QByteArray::fromHex("04010000")),
         "truncated"},
        {"bmp_rle8_literal_past_end", BmpCodec, Bmp(4, 3, 8, 1, QByteArray(8, '\0'), QByteArray::fromHex("0004ab")),
         "truncated"},
        {"bmp_header_size_5", BmpCodec, "BM" + Le32(60) + Le32(0) + Le32(54) + Le32(5) + QByteArray(40, '\0'),
         "header size"},
        {"ico_empty", IcoCodec, {}, "truncated"},
        {"ico_not_an_icon", IcoCodec, QByteArray("\x00\x00\x07\x00\x01\x00", 6), "not an icon"},
        {"ico_no_images", IcoCodec, Le16(0) + Le16(1) + Le16(0), "no images"},
        {"ico_truncated_directory", IcoCodec, Le16(0) + Le16(1) + Le16(9) + QByteArray(16, '\x01'), "truncated"},
        {"ico_entry_beyond_file", IcoCodec, Ico(2, 56, 5000, GoodDib()), "truncated"},
        {"ico_entry_truncated", IcoCodec, Ico(2, 56, 22, GoodDib().left(50)), "truncated"},
        {"ico_absurd_size", IcoCodec,
         Ico(2, 56, 22, Le32(40) + Le32(100000) + Le32(200000) + Le16(1) + Le16(24) + QByteArray(40, '\0')),
         "too large"},
        {"pcx_empty", PcxCodec, {}, "truncated"},
        {"pcx_not_a_pcx", PcxCodec, QByteArray(200, 'x'), "not a PCX"},
        {"pcx_truncated_header", PcxCodec, GoodPcx().left(100), "truncated"},
        {"pcx_truncated_pixels", PcxCodec, GoodPcx().chopped(3), "truncated"},
        {"pcx_run_at_end", PcxCodec, GoodPcx().chopped(8) + QByteArray(7, '\x01') + '\xC5', "truncated"},
        {"pcx_absurd_size", PcxCodec, Pcx(65535, 65535, 8, 1, 65535, QByteArray(8, '\x01')), "too large"},
        {"pcx_line_too_short", PcxCodec, Pcx(40, 2, 8, 1, 4, QByteArray(80, '\x01')), "bytes per line"},
        {"pcx_5_planes", PcxCodec, Pcx(4, 2, 1, 5, 2, QByteArray(20, '\x01')), "unsupported"},
        {"pnm_empty", PnmCodec, {}, "truncated"},
        {"pnm_not_a_pnm", PnmCodec, QByteArray("P9 1 1 255\n"), "not a portable"},
        {"pnm_truncated_header", PnmCodec, QByteArray("P6\n# comment\n37"), "truncated"},
        {"pnm_truncated_raw", PnmCodec, QByteArray("P6\n2 2\n255\n") + QByteArray(11, 'a'), "truncated"},
        {"pnm_truncated_plain", PnmCodec, QByteArray("P3 2 1 255 1 2 3 4 5"), "truncated"},
        {"pnm_truncated_plain_bitmap", PnmCodec, QByteArray("P1 3 2 0 1 0 1"), "truncated"},
        {"pnm_absurd_size", PnmCodec, QByteArray("P6 100000 100000 255\n") + QByteArray(30, 'a'), "too large"},
        {"pnm_maxval_0", PnmCodec, QByteArray("P5 1 1 0\n") + 'a', "maxval"},
        {"pnm_maxval_70000", PnmCodec, QByteArray("P5 1 1 70000\n") + "ab", "maxval"},
        {"pnm_huge_number", PnmCodec, QByteArray("P5 99999999999 1 255\n"), "too large"},
        {"pnm_letter_in_plain", PnmCodec, QByteArray("P2 2 1 255 1 x"), "unexpected character"},
        {"tga_empty", TgaCodec, {}, "truncated"},
        {"tga_truncated_header", TgaCodec, GoodTga().left(12), "truncated"},
        {"tga_truncated_pixels", TgaCodec, GoodTga().chopped(1), "truncated"},
        {"tga_absurd_size", TgaCodec, Tga(2, 0, 0, 65535, 65535, 24, QByteArray(30, '\0')), "too large"},
        {"tga_unknown_type", TgaCodec, Tga(7, 0, 0, 5, 4, 24, QByteArray(60, '\0')), "image type"},
        {"tga_bad_depth", TgaCodec, Tga(2, 0, 0, 5, 4, 12, QByteArray(60, '\0')), "pixel depth"},
        {"tga_mapped_without_map", TgaCodec, Tga(1, 0, 0, 5, 4, 8, QByteArray(20, '\0')), "colour map"},
        {"tga_map_truncated", TgaCodec, Tga(1, 200, 24, 2, 2, 8, QByteArray(30, '\0')), "truncated"},
        {"tga_rle_truncated", TgaCodec, Tga(10, 0, 0, 5, 4, 24, QByteArray::fromHex("8f102030")), "truncated"},
        // Sizes within the pixel limit that a few bytes of runs cannot fill: refused up front.
        {"tga_rle_claims_too_much", TgaCodec, Tga(10, 0, 0, 13000, 13000, 24, QByteArray::fromHex("ff102030")),
         "truncated"},
        {"pcx_rle_claims_too_much", PcxCodec, Pcx(13000, 13000, 8, 1, 13000, QByteArray::fromHex("ff09")), "truncated"},
        {"pnm_plain_claims_too_much", PnmCodec, QByteArray("P2 13000 13000 255 1 2 3"), "truncated"},
        {"tga_rle_raw_packet_past_end", TgaCodec, Tga(10, 0, 0, 5, 4, 24, QByteArray::fromHex("0a1020")), "truncated"},
    };
}

class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, RefusedWithAReason) {
    const BadCase& c = GetParam();
    try {
        DecodeBytes(c.codec().decode, c.bytes);
        FAIL() << "decoded without complaint";
    } catch (const imaging::CodecError& e) {
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // The probe may accept a sound header, but it must not crash on any of these.
    try {
        c.codec().probe(AsBytes(c.bytes));
    } catch (const imaging::CodecError&) {
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Faults that real files carry are repaired, never read outside the data.
TEST(HostileButReadable, IndexesBeyondThePaletteReadAsIndexZero) {
    // 8-bit, two palette entries, pixels 1 and 200.
    const QByteArray palette = QByteArray::fromHex(
        "0000ff00"
        "00ff0000");
    const QImage bmp = DecodeBytes(imaging::DecodeBmp, Bmp(2, 1, 8, 0, palette, QByteArray::fromHex("01c80000")));
    ASSERT_EQ(bmp.colorTable().size(), 2);
    EXPECT_EQ(bmp.pixelIndex(0, 0), 1);
    EXPECT_EQ(bmp.pixelIndex(1, 0), 0);

    // Targa map of two entries starting at 10: stored 11 is entry 1, stored 3 and 250 are outside.
    QByteArray tga = Tga(1, 2, 24, 3, 1, 8,
                         QByteArray::fromHex("0000ff"
                                             "00ff00"
                                             "0b03fa"));
    tga[3] = 10;
    const QImage mapped = DecodeBytes(imaging::DecodeTga, tga);
    EXPECT_EQ(mapped.pixelIndex(0, 0), 1);
    EXPECT_EQ(mapped.pixelIndex(1, 0), 0);
    EXPECT_EQ(mapped.pixelIndex(2, 0), 0);
}

TEST(HostileButReadable, RunsPastTheRowOrImageAreClipped) {
    // RLE8, 4 x 2: a run of 255 in the bottom row; then two pixels, a delta over one, one pixel.
    const QByteArray palette(10 * 4, '\0');
    const QImage bmp = DecodeBytes(imaging::DecodeBmp,
                                   Bmp(4, 2, 8, 1, palette, QByteArray::fromHex("ff05 0000 0207 0002 0100 0109 0001")));
    const int expected[2][4] = {{7, 7, 0, 9}, {5, 5, 5, 5}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(bmp.pixelIndex(x, y), expected[y][x]) << x << "," << y;

    // Targa RLE, 2 x 2: one run packet of 128 pixels fills the image and stops there.
    const QImage tga = DecodeBytes(imaging::DecodeTga, Tga(10, 0, 0, 2, 2, 24, QByteArray::fromHex("ff 102030")));
    EXPECT_EQ(tga.pixel(1, 1), qRgb(0x30, 0x20, 0x10));

    // PCX, 2 x 2 of 8 bits (lines of 2 bytes): one run of 4 spans both lines.
    const QImage pcx = DecodeBytes(imaging::DecodePcx, Pcx(2, 2, 8, 1, 2, QByteArray::fromHex("c4 09")));
    EXPECT_EQ(pcx.pixelIndex(1, 1), 9);

    // PNM samples above maxval are clamped to it.
    const QImage pgm = DecodeBytes(imaging::DecodePnm, QByteArray("P2 2 1 10 5 99"));
    EXPECT_EQ(pgm.pixelColor(0, 0).red(), 128);
    EXPECT_EQ(pgm.pixelColor(1, 0).red(), 255);
}

// A header cut short asks for more bytes (the caller then reads the whole file).
TEST(Probes, AskForMoreWhenTheHeaderIsCut) {
    const std::pair<imaging::ImageInfo (*)(imaging::Bytes), QByteArray> cases[] = {
        {imaging::ProbeBmp, GoodBmp().left(20)},          {imaging::ProbeIco, Ico(2, 56, 22, GoodDib()).left(30)},
        {imaging::ProbeIco, Ico(2, 56, 5000, GoodDib())},  // the entry lies further on
        {imaging::ProbePcx, GoodPcx().left(100)},         {imaging::ProbePnm, QByteArray("P5\n# a comment\n37 2")},
        {imaging::ProbeTga, GoodTga().left(17)},
    };
    for (const auto& [probe, head] : cases)
        EXPECT_THROW(probe(AsBytes(head)), imaging::NeedMoreData) << head.toHex().toStdString();

    EXPECT_EQ(imaging::ProbePnm(AsBytes(QByteArray("P5\n# a comment\n37 2\n65535\n"))).bitsPerPixel, 16);
    EXPECT_EQ(imaging::ProbeIco(AsBytes(Ico(2, 56, 22, GoodDib()))).height, 2);
}

}  // namespace
}  // namespace tolvane::test
