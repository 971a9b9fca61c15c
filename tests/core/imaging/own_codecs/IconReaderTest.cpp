// Icons and cursors made by ImageMagick: we read the largest image of the directory, in
// whatever form it is stored, and show what ImageMagick shows for that image.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include "CodecTestSupport.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

struct IconCase {
    const char* name;
    QStringList options;
    int largestFrame;  // directory position of the largest image
    int size;
    int bits;
    bool cursor = false;
    bool plainDibHeight = false;  // rewrite the bitmap's height to not count the mask
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

const IconCase kCases[] = {
    // 32-bit bitmaps; the largest is listed between smaller ones.
    {"largest_of_three", {"-define", "icon:auto-resize=16,48,32"}, 1, 48, 24},
    {"palette_4bit", {"-resize", "16x16!", "-colors", "8", "-type", "palette"}, 0, 16, 8},
    // ImageMagick stores a 256-pixel image as PNG; the directory says 0 for 256.
    {"png_entry", {"-define", "icon:auto-resize=32,256"}, 1, 256, 24},
    {"cursor", {"-resize", "16x16!", "-colors", "8", "-type", "palette"}, 0, 16, 8, true},
    // Two 16 x 16 images, the 4-bit one first: the deeper one wins, for cursors too (whose
    // directory holds the hotspot where icons keep the depth).
    {"deeper_of_equal_sizes",
     {"-resize", "16x16!", "(", "+clone", "-colors", "8", "-type", "palette", ")", "-reverse"},
     1,
     16,
     24},
    {"bitmap_height_without_mask", {"-resize", "16x16!", "-colors", "8", "-type", "palette"}, 0, 16, 8, false, true},
    {"deeper_of_equal_sizes_cursor",
     {"-resize", "16x16!", "(", "+clone", "-colors", "8", "-type", "palette", ")", "-reverse"},
     1,
     16,
     24,
     true},
};

class IconReader : public testing::TestWithParam<IconCase> {};

TEST_P(IconReader, ReadsTheLargestImage) {
    const IconCase& c = GetParam();
    QTemporaryDir dir;
    const QString source = dir.filePath("source.ppm"), icon = dir.filePath("made.ico");
    ASSERT_TRUE(TestPicture().save(source, "PPM"));
    ASSERT_TRUE(RunTool("convert", QStringList{source} + c.options + QStringList{"ico:" + icon}));
    QByteArray bytes = ReadBytes(icon);
    if (c.cursor) {  // the same directory as a cursor's (ImageMagick reads the icon)
        bytes[2] = 2;
        bytes[6 + 4] = 15;  // the first entry's hotspot, where an icon keeps planes and depth
        bytes[6 + 6] = char(200);
    }

    if (c.plainDibHeight) {
        const int at = int(qFromLittleEndian<std::uint32_t>(bytes.constData() + 6 + 12)) + 8;
        qToLittleEndian<std::uint32_t>(qFromLittleEndian<std::uint32_t>(bytes.constData() + at) / 2, bytes.data() + at);
    }

    const QImage ours = DecodeBytes(imaging::DecodeIco, bytes);
    EXPECT_EQ(ours.width(), c.size);
    EXPECT_EQ(ours.height(), c.size);
    EXPECT_EQ(imaging::BitsPerPixel(ours), c.bits);
    const imaging::ImageInfo info = imaging::ProbeIco(AsBytes(bytes));
    EXPECT_EQ(info.width, c.size);
    EXPECT_EQ(info.height, c.size);
    EXPECT_EQ(info.bitsPerPixel, c.bits);

    const QImage reference = DecodeWithImageMagick(icon, c.largestFrame);
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(CompareToReference(ours, reference, 1), "");
}

INSTANTIATE_TEST_SUITE_P(Icons, IconReader, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane::test
