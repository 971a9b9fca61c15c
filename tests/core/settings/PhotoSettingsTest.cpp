// Section Photo of Option.ini: defaults, a round trip, and values a hand-edited file may hold.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/settings/PhotoSettings.h"
#include "support/TestFiles.h"

using namespace tolvane::settings;
using tolvane::imaging::PhotoOptions;
using tolvane::imaging::TiffCompression;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

// The file starts with only a Default section. Loading therefore gives default options, and saving
// must add a Photo section without touching the Default one.
TEST(PhotoSettings, SavedOptionsComeBackAndLeaveOtherSectionsAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    WriteBytes(path, "[Default]\nQuery=1\n");
    EXPECT_EQ(LoadPhotoOptions(IniFile(path)), PhotoOptions{});

    PhotoOptions options;
    options.encode = {92, true, 9, TiffCompression::Deflate};
    options.read.autoOrient = false;
    options.losslessTurns = false;
    options.trimPartialBlocks = true;
    options.encode.jpegQualityChosen = true;  // 92 is no default
    options.encode.webpQuality = 33;
    options.encode.avifSpeed = 2;
    options.encode.jxlLossless = true;
    options.encode.jxlLosslessJpeg = true;
    IniFile file(path);
    SavePhotoOptions(file, options);
    // Each field set above, including the ones given by position in the aggregate, must come back
    // equal after a reload.
    EXPECT_EQ(LoadPhotoOptions(IniFile(path)), options);
    const QByteArray text = ReadBytes(path);
    EXPECT_TRUE(text.contains("[Default]\nQuery=1")) << text.toStdString();
    // The TIFF compression is stored as its lowercase name, not as a number.
    EXPECT_TRUE(text.contains("TiffCompression=deflate")) << text.toStdString();
}

// An invalid value gives back fully default options, so one bad key never leaves a half-read
// value. The ranges can be read from the cases: JPEG quality 0 and 101 are refused while 74 and 75
// load, PNG level 10 is refused while 0 loads, and AVIF speed 11 is refused while 10 loads.
TEST(PhotoSettings, ValuesOutOfRangeOrUnknownGiveTheDefault) {
    struct Case {
        const char* line;
        PhotoOptions expected;
    };
    PhotoOptions upperCase;
    // A compression name in mixed case, PackBits, still loads, even though saving writes the name
    // in lowercase.
    upperCase.encode.tiffCompression = TiffCompression::PackBits;
    PhotoOptions level0;
    level0.encode.pngLevel = 0;
    PhotoOptions chosen75;  // the default quality, so no choice
    PhotoOptions chosen74;
    chosen74.encode.jpegQuality = 74;
    // Any valid quality other than 75, such as 74, sets both the quality and the flag saying it
    // was chosen.
    chosen74.encode.jpegQualityChosen = true;
    PhotoOptions fastAvif;
    fastAvif.encode.avifSpeed = 10;
    const Case cases[] = {
        {"JpegQuality=0", {}},        {"JpegQuality=101", {}},      {"JpegQuality=high", {}},
        {"JpegQuality=75", chosen75}, {"JpegQuality=74", chosen74}, {"PngLevel=10", {}},
        {"PngLevel=0", level0},       {"TiffCompression=jbig", {}}, {"TiffCompression=PackBits", upperCase},
        {"AvifSpeed=11", {}},         {"AvifSpeed=10", fastAvif},   {"WebpQuality=-1", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    for (const Case& c : cases) {
        // Each case writes a file with a Photo section holding just one line, so a key from an
        // earlier case cannot carry over.
        WriteBytes(path, QByteArray("[Photo]\n") + c.line + "\n");
        EXPECT_EQ(LoadPhotoOptions(IniFile(path)), c.expected) << c.line;
    }
}
