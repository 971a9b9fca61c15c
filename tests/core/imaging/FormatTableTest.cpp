// The one table of extensions and what is derived from it: the read filter, the output
// list, and the package's BMP/JPEG rule.

#include <gtest/gtest.h>

#include <set>

#include "core/imaging/FormatTable.h"
#include "core/imaging/OutputFormats.h"

namespace tolvane::imaging {
namespace {

TEST(FormatTable, ReadFilterIsDerivedInItsOwnOrder) {
    // The expected string fixes the exact order of every mask, so reordering or adding table
    // entries changes this line.
    EXPECT_EQ(
        ReadFilterMasks(kReadFilterAllSupported).join(QLatin1Char(';')),
        "*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jp2;*.j2k;*.jpc;*.j2c;*.gif;*.png;*.rla;*.rpf;*.pic;*.cel;*.blz;"
        "*.cur;*.cut;*.pal;*.fax;*.ico;*.pcd;*.tif;*.tiff;*.g3n;*.g3f;*.psp;*.pdd;*.psd;*.pxm;*.ppm;*.pgm;*.pbm;"
        "*.bw;*.rgb;*.sgi;*.rgba;*.targa;*.icb;*.tga;*.vda;*.vst;*.win;*.wmf;*.emf;*.scr;*.pcc;*.pcx;*.webp;*.avif;"
        "*.heic;*.heif;*.jxl;*.cr2;*.cr3;*.nef;*.arw;*.orf;*.rw2;*.raf;*.dng;*.pef;*.srw");
    EXPECT_EQ(ReadFilterMasks(21), QStringList({"*.icb", "*.tga", "*.vda", "*.vst", "*.win"}));
    EXPECT_STREQ(ReadFilterCaption(21), "Truevision images (*.icb; *.tga; *.vda; *.vst; *.win)");
    EXPECT_EQ(ReadFilterMasks(kReadFilterAllFiles), QStringList({"*.*"}));
    // An index past the end, such as 99, falls back to the all-supported list.
    EXPECT_EQ(ReadFilterMasks(99), ReadFilterMasks(kReadFilterAllSupported));
    // Every single-format entry lists something, and the first entry lists them all.
    qsizetype listed = 0;
    // Starts at 1 because entry 0 is the all-supported list itself, and skips the all-files entry
    // because its *.* belongs to no format; a mask added to a single entry but not to the first,
    // or the other way round, makes the two counts differ.
    for (int i = 1; i < kReadFilterCount; ++i) {
        if (i == kReadFilterAllFiles) continue;
        EXPECT_FALSE(ReadFilterMasks(i).isEmpty()) << i;
        listed += ReadFilterMasks(i).size();
    }
    EXPECT_EQ(listed, ReadFilterMasks(kReadFilterAllSupported).size());
}

// Entries with a negative outputPosition are not written; every other entry must own a position no
// other entry has, have a reader, and be the extension found at that position in the output list.
TEST(FormatTable, EveryOutputFormatHasOnePlaceAndAReader) {
    std::set<int> positions;
    for (const FormatEntry& entry : FormatTable()) {
        if (entry.outputPosition < 0) continue;
        SCOPED_TRACE(entry.extension);
        EXPECT_TRUE(positions.insert(entry.outputPosition).second);
        EXPECT_NE(entry.reader, ReaderKind::None);
        ASSERT_NE(OutputFormatAt(entry.outputPosition), nullptr);
        EXPECT_STREQ(OutputFormatAt(entry.outputPosition)->extension, entry.extension);
    }
    // Positions must cover the fixed output list plus the added table, so a format left out of the
    // table shows up here as a size mismatch.
    EXPECT_EQ(positions.size(), size_t(kOutputFormatCount) + AddedOutputFormatTable().size());
}

// Lookup ignores case and may give an extension another coder, as .rgb does; an unknown extension
// gets nullptr from FormatOf but still a Bmp writer.
TEST(FormatTable, LookupAndPackageRule) {
    EXPECT_EQ(FormatOf(".PSD")->magickCoder, std::string("PSD"));
    EXPECT_EQ(FormatOf(".rgb")->magickCoder, std::string("SGI"));
    EXPECT_EQ(FormatOf(".icon")->reader, ReaderKind::Ico);
    EXPECT_EQ(FormatOf(".msl"), nullptr);
    EXPECT_EQ(WriterForFile("x.ico"), WriterKind::Bmp);
    EXPECT_EQ(WriterForFile("x.unknown"), WriterKind::Bmp);
    EXPECT_EQ(WriterForFile("x.Vst"), WriterKind::Tga);
    // Only .bmp, .jpg and .jpeg names count as packable, in any case, and only the JPEG ones as
    // packable JPEG; .jpe and .dib do not count, and a bare "jpg" with no dot matches nothing.
    const struct {
        const char* name;
        bool packable;
        bool jpeg;
    } cases[] = {
        {"a.bmp", true, false},  {"a.JPG", true, true},   {"b.jpeg", true, true}, {"c.jpe", false, false},
        {"d.dib", false, false}, {"e.png", false, false}, {"jpg", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPackableName(QLatin1String(c.name)), c.packable) << c.name;
        EXPECT_EQ(IsPackableJpegName(QLatin1String(c.name)), c.jpeg) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::imaging
