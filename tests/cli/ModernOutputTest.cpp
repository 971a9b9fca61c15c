// The newer output formats on the command line: their flags reach the writers, a JPEG is
// re-packed as JPEG XL without loss only when asked and only when nothing else changes it,
// and the desktop learns the types the program now reads.

#include <gtest/gtest.h>

#include <QDir>

#include "core/imaging/ImageFiles.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::ReadBytes;
using tolvane::test::RunCli;

class ModernOutput : public tolvane::test::TemporaryHomeTest {
protected:
    // Runs `command` on `source` into a fresh folder; returns the output named `name`.
    QString run(const QStringList& command, const QString& source, const QString& name) {
        const QString folder = root_ + QStringLiteral("/out%1").arg(++runs_);
        QDir().mkpath(folder);
        QByteArray err;
        EXPECT_EQ(
            RunCli(command + QStringList{"-o", folder, "--overwrite", "overwrite", "--quiet", source}, nullptr, &err),
            0)
            << err.toStdString();
        return folder + "/" + name;
    }
    int runs_ = 0;
};

TEST_F(ModernOutput, LosslessFlagsGiveExactPixels) {
    const QString png = root_ + "/picture.png";
    const QImage source = tolvane::test::MakeTestPicture(50, 30, 2);
    imaging::SaveImageByExtension(source, png);
    for (const auto& [extension, flag] : {std::pair{".webp", "--webp-lossless"}, std::pair{".jxl", "--jxl-lossless"}}) {
        const QString out = run({"convert", "--format", extension, flag}, png, QStringLiteral("picture") + extension);
        EXPECT_EQ(tolvane::test::MaxChannelDifference(imaging::LoadImageByExtension(out), source), 0) << extension;
    }
    EXPECT_NE(RunCli({"convert", "--format", ".webp", "--webp-quality", "101", "-o", root_, png}), 0);
}

TEST_F(ModernOutput, JpegIsRepackedAsJxlOnlyWhenAskedAndUnchanged) {
    if (tolvane::test::RunProgram("djxl", {"--help"}) < 0) GTEST_SKIP() << "djxl is not installed";
    const QString jpeg = root_ + "/photo.jpg";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(64, 48, 3), jpeg);
    const auto rebuildsSource = [&](const QString& jxl) {
        const QString rebuilt = jxl + ".jpg";
        return tolvane::test::RunProgram("djxl", {jxl, rebuilt}) == 0 && ReadBytes(rebuilt) == ReadBytes(jpeg);
    };
    EXPECT_TRUE(rebuildsSource(run({"convert", "--format", ".jxl", "--jxl-lossless-jpeg"}, jpeg, "photo.jxl")));
    EXPECT_FALSE(rebuildsSource(run({"convert", "--format", ".jxl"}, jpeg, "photo.jxl")));
    // A resize changes the pixels: the picture is encoded from them.
    const QString resized =
        run({"process", "--resize", "32x24", "--convert", ".jxl", "--jxl-lossless-jpeg"}, jpeg, "photo.jxl");
    EXPECT_EQ(imaging::LoadImageByExtension(resized).size(), QSize(32, 24));
}

TEST_F(ModernOutput, DesktopIsToldTheNewTypes) {
    QByteArray types;
    ASSERT_EQ(RunCli({"--mime-types"}, &types), 0);
    for (const char* type : {"image/webp", "image/avif", "image/heic", "image/jxl", "image/jp2", "image/x-nikon-nef"})
        EXPECT_TRUE(types.split(';').contains(QByteArray(type)) || types.trimmed().split(';').contains(type)) << type;
}

// A logo with a clear background stays clear in the formats that hold transparency, through
// a resize and a free turn, while a JPEG made from it is the flat picture it always was.
TEST_F(ModernOutput, TransparencyIsKeptWhereTheFormatHoldsIt) {
    const QString png = root_ + "/logo.png";
    QImage logo(40, 30, QImage::Format_ARGB32);
    logo.fill(qRgba(0, 0, 0, 0));
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x) logo.setPixel(x, y, qRgba(200, 30, 30, 255));
    ASSERT_TRUE(logo.save(png));
    imaging::ReadOptions keep;
    keep.keepAlpha = true;
    for (const char* extension : {".webp", ".avif", ".jxl"}) {
        SCOPED_TRACE(extension);
        const QString out = run({"process", "--resize", "20x15", "--rotate", "10", "--convert", extension}, png,
                                QStringLiteral("logo") + extension);
        const QImage back = imaging::LoadImageByExtension(out, keep);
        ASSERT_EQ(back.format(), QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
        EXPECT_GT(qAlpha(back.pixel(back.width() / 2, back.height() / 2)), 250);
    }
    const QString jpeg = run({"convert", "--format", ".jpg"}, png, "logo.jpg");
    EXPECT_EQ(imaging::LoadImageByExtension(jpeg, keep).format(), QImage::Format_BGR888);
}

}  // namespace
}  // namespace tolvane::cli
