// --filter on resize and process: the choice reaches the run (checked against the resample
// itself on a lossless source), JPEG reductions keep their size arithmetic while decoding
// reduced, and bad uses are usage errors.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/imaging/ImageFiles.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Resample.h"
#include "core/imaging/ops/Rotate.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::RunCli;
namespace ops = imaging::ops;

// Fixture: each test's CLI runs use TOLVANE_HOME pointed at the test's own temporary folder, which
// also holds sources and outputs.
class SmoothResize : public testing::Test {
protected:
    void SetUp() override { qputenv("TOLVANE_HOME", dir_.path().toLocal8Bit()); }
    // Runs tolvane-cli with `arguments` on `file` into a fresh folder; returns the folder.
    QString run(const QStringList& arguments, const QString& file) {
        // The counter gives each call a new folder, out1, out2 and so on, so runs never see each
        // other's outputs.
        const QString folder = dir_.filePath(QStringLiteral("out%1").arg(++runs_));
        QByteArray err;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions
        // returning void. The folder is returned even on failure, and loading from it then fails
        // in the caller.
        EXPECT_EQ(RunCli(arguments + QStringList{"--quiet", "-o", folder, file}, nullptr, &err), 0)
            << arguments.join(' ').toStdString() << ": " << err.toStdString();
        return folder;
    }
    QTemporaryDir dir_;
    int runs_ = 0;
};

TEST_F(SmoothResize, FilterReachesTheRun) {
    const QString png = dir_.filePath("picture.png");
    const QImage picture = tolvane::test::MakeTestPicture(97, 61);
    imaging::SaveImageByExtension(picture, png);
    // The first case has no --filter and expects ResizeNearest, so nearest is the default. 250% of
    // 97 x 61 is 242.5 x 152.5, expected as 242 x 152. A 180 degree turn equals both mirrors, and
    // 50% gives 48 x 30.
    const struct {
        QStringList arguments;
        QImage expected;
    } cases[] = {
        {{"resize", "--width", "40", "--height", "30"}, ops::ResizeNearest(picture, {40, 30})},
        {{"resize", "--width", "40", "--height", "30", "--filter", "nearest"}, ops::ResizeNearest(picture, {40, 30})},
        {{"resize", "--width", "40", "--height", "30", "--filter", "smooth"}, ops::ResizeSmooth(picture, {40, 30})},
        {{"resize", "--percent", "250", "--filter", "smooth"}, ops::ResizeSmooth(picture, {242, 152})},
        {{"process", "--resize", "40x30", "--filter", "smooth"}, ops::ResizeSmooth(picture, {40, 30})},
        {{"process", "--rotate", "180", "--resize-percent", "50", "--filter", "smooth"},
         ops::ResizeSmooth(ops::MirrorImage(ops::MirrorImage(picture, ops::MirrorDirection::Horizontal),
                                            ops::MirrorDirection::Vertical),
                           {48, 30})},
    };
    for (const auto& c : cases) {
        const QImage written = imaging::LoadImageByExtension(run(c.arguments, png) + "/picture.png");
        // The expected image is converted to the written pixel format so only pixel values are
        // compared.
        EXPECT_EQ(written, c.expected.convertToFormat(written.format())) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(SmoothResize, JpegReductionsCountFromTheStoredSize) {
    const QString jpeg = dir_.filePath("photo.jpg");
    // Gradients and soft edges, as photos have; fine detail would measure JPEG, not us.
    imaging::SaveImageByExtension(
        tolvane::test::MakeTestPicture(200, 150).scaled(1600, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        jpeg);
    // The full-size decode is the reference: 20% of 1600 x 1200 is 320 x 240, and width 300 with
    // kept ratio is 300 x 225.
    const QImage full = imaging::LoadImageByExtension(jpeg);
    const struct {
        QStringList arguments;
        QImage expected;
    } cases[] = {
        {{"process", "--resize-percent", "20", "--filter", "smooth", "--convert", ".png"},
         ops::ResizeSmooth(full, {320, 240})},
        {{"process", "--mirror", "horizontal", "--resize-width", "300", "--keep-ratio", "--filter", "smooth",
          "--convert", ".png"},
         ops::ResizeSmooth(ops::MirrorImage(full, ops::MirrorDirection::Horizontal), {300, 225})},
        // Turned first: the size asked for is the turned picture's.
        {{"process", "--rotate", "90", "--resize", "300x400", "--filter", "smooth", "--convert", ".png"},
         ops::ResizeSmooth(ops::RotateImage(full, -90.0), {300, 400})},
        {{"process", "--rotate", "30", "--resize", "300x400", "--filter", "smooth", "--convert", ".png"},
         ops::ResizeSmooth(ops::RotateImage(full, -30.0), {300, 400})},
    };
    for (const auto& c : cases) {
        const QImage written = imaging::LoadImageByExtension(run(c.arguments, jpeg) + "/photo.png");
        EXPECT_EQ(written.size(), c.expected.size()) << c.arguments.join(' ').toStdString();
        // The CLI may decode reduced, so its pixels are allowed to differ from the full-size
        // reference by a mean under 1.0 per channel. The sizes must still match exactly.
        EXPECT_LT(tolvane::test::MeanChannelDifference(written, c.expected), 1.0)
            << c.arguments.join(' ').toStdString();
    }
}

TEST_F(SmoothResize, BadUsesAreUsageErrors) {
    const QString png = dir_.filePath("picture.png");
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 8), png);
    // Each must exit 2, mention --filter on stderr, and leave the output folder uncreated.
    // "bicubic" is not a filter, "Smooth" shows the value is case sensitive, and the last has no
    // resize step.
    const QStringList bad[] = {
        {"resize", "--width", "4", "--height", "4", "--filter", "bicubic"},
        {"process", "--resize", "4x4", "--filter", "Smooth"},
        {"process", "--rotate", "90", "--filter", "smooth"},  // no resize step to filter
    };
    for (const QStringList& arguments : bad) {
        QByteArray err;
        EXPECT_EQ(RunCli(arguments + QStringList{"-o", dir_.filePath("bad"), png}, nullptr, &err), 2)
            << arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains("--filter")) << err.toStdString();
        EXPECT_FALSE(QDir(dir_.filePath("bad")).exists());
    }
}

}  // namespace
}  // namespace tolvane::cli
