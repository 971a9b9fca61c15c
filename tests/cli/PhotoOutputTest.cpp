// The photo flags of the run commands, checked on the written files with ImageMagick's own
// reader: JPEG quality and progressive scans, PNG level, TIFF compression, and their
// defaults from the settings file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::Identify;
using tolvane::test::ReadBytes;
using tolvane::test::RunCli;
using tolvane::test::WriteBytes;

// True when the JPEG's frame header is a progressive one (SOF2).
bool IsProgressiveJpeg(const QByteArray& bytes) { return bytes.contains(QByteArray("\xFF\xC2", 2)); }

class PhotoOutput : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override {
        source_ = root_ + "/photo.png";
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(96, 64, 3), source_);
    }
    // Converts the source to `extension` with `flags`; returns the output's path.
    QString convert(const QString& extension, const QStringList& flags, int expectedStatus = 0) {
        const QString folder = root_ + QStringLiteral("/out%1").arg(++runs_);
        QDir().mkpath(folder);
        QByteArray err;
        const int status =
            RunCli(QStringList{"convert", "--format", extension, "-o", folder, "--overwrite", "overwrite", "--quiet"} +
                       flags + QStringList{source_},
                   nullptr, &err);
        EXPECT_EQ(status, expectedStatus) << err.toStdString();
        return folder + "/photo" + extension;
    }

    QString source_;
    int runs_ = 0;
};

TEST_F(PhotoOutput, FlagsReachTheWriters) {
    const QString plain = convert(".jpg", {});
    EXPECT_EQ(Identify("%Q", plain), "75");
    EXPECT_FALSE(IsProgressiveJpeg(ReadBytes(plain)));
    const QString fine = convert(".jpg", {"--quality", "95", "--progressive"});
    EXPECT_EQ(Identify("%Q", fine), "95");
    EXPECT_TRUE(IsProgressiveJpeg(ReadBytes(fine)));

    const QString fast = convert(".png", {"--png-level", "0"});
    const QString small = convert(".png", {"--png-level", "9"});
    EXPECT_LT(QFileInfo(small).size(), QFileInfo(fast).size());
    EXPECT_EQ(tolvane::test::DecodeWithGm(small), tolvane::test::MakeTestPicture(96, 64, 3));

    const struct {
        const char* name;
        const char* identified;
    } tiffCases[] = {{"auto", "LZW"}, {"none", "None"}, {"lzw", "LZW"}, {"deflate", "Zip"}, {"packbits", "RLE"}};
    for (const auto& c : tiffCases) {
        const QString tiff = convert(".tif", {"--tiff-compression", c.name});
        EXPECT_EQ(Identify("%C", tiff), c.identified) << c.name;
        EXPECT_EQ(tolvane::test::DecodeWithGm(tiff), tolvane::test::MakeTestPicture(96, 64, 3)) << c.name;
    }
}

TEST_F(PhotoOutput, SettingsFileGivesTheDefaultsAndFlagsWin) {
    WriteBytes(root_ + "/Option.ini", "[Photo]\nJpegQuality=40\nJpegProgressive=1\n");
    const QString stored = convert(".jpg", {});
    EXPECT_EQ(Identify("%Q", stored), "40");
    EXPECT_TRUE(IsProgressiveJpeg(ReadBytes(stored)));
    EXPECT_EQ(Identify("%Q", convert(".jpg", {"--quality", "88"})), "88");
}

// A photo tagged "turn 90 degrees clockwise to view": written upright with no turn left in
// its tag, unless the run keeps the stored pixels (and with them the tag that says how to
// show them); info follows the same choice.
TEST_F(PhotoOutput, TaggedPhotosAreWrittenUpright) {
    source_ = root_ + "/photo.jpg";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(48, 32, 3), source_);
    ASSERT_EQ(tolvane::test::RunProgram("exiftool", {"-n", "-Orientation=6", "-overwrite_original", source_}), 0);
    const struct {
        QStringList flags;
        const char* size;
        const char* tag;
    } cases[] = {{{}, "32x48", "1"}, {{"--no-auto-orient"}, "48x32", "6"}};
    for (const auto& c : cases) {
        const QString output = convert(".jpg", c.flags);
        EXPECT_EQ(Identify("%wx%h", output), c.size) << c.flags.join(' ').toStdString();
        QByteArray tag;
        tolvane::test::RunProgram("exiftool", {"-s3", "-n", "-Orientation", output}, &tag);
        EXPECT_EQ(tag.trimmed(), c.tag);

        QByteArray info;
        EXPECT_EQ(RunCli(QStringList{"info"} + c.flags + QStringList{source_}, &info), 0);
        EXPECT_EQ(info, (source_ + "\t" + QString(c.size).replace('x', '\t') + "\t24\n").toUtf8());
    }
}

TEST_F(PhotoOutput, BadValuesAreUsageErrors) {
    const QStringList bad[] = {
        {"--quality", "0"}, {"--quality", "101"}, {"--png-level", "10"}, {"--tiff-compression", "jpeg"}};
    for (const QStringList& flags : bad) {
        QByteArray err;
        EXPECT_EQ(
            RunCli(QStringList{"convert", "--format", ".jpg", "-o", root_, "--quiet"} + flags + QStringList{source_},
                   nullptr, &err),
            2)
            << flags.join(' ').toStdString();
        EXPECT_TRUE(err.contains(flags[0].toUtf8())) << err.toStdString();
    }
}

}  // namespace
}  // namespace tolvane::cli
