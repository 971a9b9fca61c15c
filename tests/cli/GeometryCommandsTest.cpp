// Crop, canvas and anchored watermarks and stamps on the command line: the pixels they
// write, one command line that serves landscape and portrait photos alike, and the requests
// no picture can satisfy, refused before anything is written or failed per file.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::ChangedArea;
using tolvane::test::RunCli;

// Each test gets its own temporary folder, which is both TOLVANE_HOME and the place its pictures
// are saved. Every run writes into a new numbered folder inside it, so two runs in one test never
// share or overwrite outputs.
class GeometryCommands : public testing::Test {
protected:
    // The variable is set before any run, so every run in the test sees this folder and no other
    // home.
    void SetUp() override { qputenv("TOLVANE_HOME", dir_.path().toLocal8Bit()); }
    QString save(const QString& name, const QImage& image) {
        const QString path = dir_.filePath(name);
        imaging::SaveImageByExtension(image, path);
        return path;
    }
    // Runs tolvane-cli on `files` into a fresh folder; returns the folder.
    QString run(const QStringList& arguments, const QStringList& files, int expectedStatus = 0) {
        // The counter is raised before use, so the first run writes to out1, the second to out2,
        // and so on.
        const QString folder = dir_.filePath(QStringLiteral("out%1").arg(++runs_));
        QByteArray err;
        // "--quiet" and "-o" go between the command's own options and the files. A status other
        // than expectedStatus (0 unless given) reports the arguments together with stderr.
        EXPECT_EQ(RunCli(arguments + QStringList{"--quiet", "-o", folder} + files, nullptr, &err), expectedStatus)
            << arguments.join(' ').toStdString() << ": " << err.toStdString();
        return folder;
    }
    QTemporaryDir dir_;
    int runs_ = 0;
};

// A single colour in RGB888 with no alpha, so anything a command draws on it stands out from the
// background.
QImage Solid(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

TEST_F(GeometryCommands, CropAndCanvasWriteTheExpectedPixels) {
    const QImage picture = tolvane::test::MakeTestPicture(160, 90);
    const QString file = save("picture.png", picture);
    // A 1:1 crop of a 160 x 90 picture is 90 x 90, and anchoring it right starts it at x = 160 -
    // 90 = 70. The expected image is converted to the written format so that only pixels are
    // compared.
    const QImage square =
        imaging::LoadImageByExtension(run({"crop", "--ratio", "1:1", "--anchor", "right"}, {file}) + "/picture.png");
    EXPECT_EQ(square, picture.copy(70, 0, 90, 90).convertToFormat(square.format()));
    const QImage rect = imaging::LoadImageByExtension(
        run({"crop", "--mode", "rect", "--x", "10", "--y", "5", "--width", "20", "--height", "30"}, {file}) +
        "/picture.png");
    EXPECT_EQ(rect, picture.copy(10, 5, 20, 30).convertToFormat(rect.format()));

    // 1:1 padding grows 160 x 90 to 160 x 160. With the top anchor, the picture keeps rows 0 to 89
    // and blue fills rows 90 to 159. (0, 90) is the first padded pixel and (159, 159) the far
    // corner.
    const QImage padded = imaging::LoadImageByExtension(
        run({"canvas", "--ratio", "1:1", "--color", "0000FF", "--anchor", "top"}, {file}) + "/picture.png");
    ASSERT_EQ(padded.size(), QSize(160, 160));
    EXPECT_EQ(padded.pixelColor(0, 90), QColor(Qt::blue));
    EXPECT_EQ(padded.pixelColor(159, 159), QColor(Qt::blue));
    EXPECT_EQ(padded.copy(0, 0, 160, 90), picture.convertToFormat(padded.format()));
}

// Trim cuts a scan's white margin off by the command and as a process step; a margin with
// a little noise needs the tolerance.
TEST_F(GeometryCommands, TrimCutsTheUniformBorder) {
    // A white 60 x 40 page holds a 30 x 20 picture at (12, 9), plus one near-white pixel (250) at
    // (2, 35) as noise.
    QImage scan = Solid(60, 40, Qt::white);
    const QImage content = tolvane::test::MakeTestPicture(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) scan.setPixelColor(12 + x, 9 + y, content.pixelColor(x, y));
    scan.setPixelColor(2, 35, QColor(250, 250, 250));
    const QString file = save("scan.png", scan);
    const struct {
        QStringList arguments;
        QRect kept;
    } cases[] = {
        {{"crop", "--mode", "trim"}, {12, 9, 30, 20}},
        {{"crop", "--mode", "trim", "--tolerance", "0"}, {2, 9, 40, 27}},
        {{"process", "--crop-mode", "trim", "--crop-tolerance", "5", "--canvas-ratio", "1:1"}, {12, 9, 30, 20}},
    };
    for (const auto& c : cases) {
        const QImage written = imaging::LoadImageByExtension(run(c.arguments, {file}) + "/scan.png");
        // In the process case, the trimmed 30 x 20 area is padded to 30 x 30, and it is expected
        // five rows down, at (30 - 20) / 2.
        if (c.arguments.contains("--canvas-ratio")) {
            ASSERT_EQ(written.size(), QSize(30, 30));
            EXPECT_EQ(written.copy(0, 5, 30, 20), scan.copy(c.kept).convertToFormat(written.format()));
        } else {
            // With tolerance 0 the noise pixel counts as content. The kept box then runs from x 2
            // to 41 and from y 9 to 35, which gives 40 x 27.
            EXPECT_EQ(written, scan.copy(c.kept).convertToFormat(written.format()))
                << c.arguments.join(' ').toStdString();
        }
    }
}

// One command line: at most 100 pixels on the long side, never larger, the logo bottom-right
// at 3%, a fifth of the width; right for both orientations.
TEST_F(GeometryCommands, OneSettingServesEveryOrientation) {
    const QString logo = save("logo.png", Solid(10, 5, Qt::black));
    const QStringList files{save("landscape.png", Solid(400, 300, Qt::white)),
                            save("portrait.png", Solid(300, 500, Qt::white)),
                            save("small.png", Solid(60, 40, Qt::white))};
    // The logo is 10 x 5 and is scaled to a fifth of each output's width, keeping its 2:1 shape.
    // Weight 255 draws it fully, so it stays black. The small photo is below 100 on its long side
    // and is not enlarged.
    const QString folder =
        run({"process", "--resize-mode", "long", "--resize-side", "100", "--watermark", logo, "--watermark-anchor",
             "bottom-right", "--watermark-margin", "3%", "--watermark-scale", "20", "--watermark-weight", "255"},
            files);
    const struct {
        const char* name;
        QRect logo;
    } expected[] = {
        {"landscape", {100 - 3 - 20, 75 - 2 - 10, 20, 10}},  // 100 x 75; margins 3 and 2.25
        {"portrait", {60 - 2 - 12, 100 - 3 - 6, 12, 6}},     // 60 x 100; margins 1.8 and 3
        {"small", {60 - 2 - 12, 40 - 1 - 6, 12, 6}},         // kept at 60 x 40; margins 1.8 and 1.2
    };
    // The area of each output that differs from white must be exactly the logo's rectangle.
    for (const auto& e : expected) {
        const QImage written = imaging::LoadImageByExtension(folder + "/" + e.name + ".png");
        EXPECT_EQ(ChangedArea(written, Qt::white), e.logo) << e.name;
    }
}

// Each bad request must exit with status 2 and name the offending option. This covers zero or
// negative sizes, a ratio with a zero term, an anchor that does not suit the command, and an
// option from another mode, such as --x with a ratio crop or --tolerance outside trim.
TEST_F(GeometryCommands, ImpossibleRequestsAreRefused) {
    const QString file = save("picture.png", Solid(40, 30, Qt::white));
    const struct {
        QStringList arguments;
        const char* message;
    } bad[] = {
        {{"crop", "--mode", "rect", "--width", "0", "--height", "10"}, "--width"},
        {{"crop", "--ratio", "0:2"}, "--ratio"},
        {{"crop", "--ratio", "3:2", "--x", "4"}, "--x"},
        {{"crop", "--mode", "size", "--width", "10"}, "--height"},
        {{"canvas", "--mode", "size", "--width", "10", "--height", "-1"}, "--height"},
        {{"canvas", "--ratio", "1:1", "--anchor", "custom"}, "--anchor"},
        {{"watermark", "--file", file, "--anchor", "middle"}, "--anchor"},
        {{"watermark", "--file", file, "--anchor", "top", "--margin", "150%"}, "--margin"},
        {{"watermark", "--file", file, "--anchor", "top", "--x", "3"}, "--x"},
        {{"watermark", "--file", file, "--spacing", "3"}, "--tile"},
        {{"stamp", "--date", "d", "--time", "t", "--margin", "2%"}, "--anchor"},
        {{"process", "--crop-mode", "rect", "--crop-width", "5"}, "--crop-height"},
        {{"process", "--canvas-ratio", "16:0"}, "--canvas-ratio"},
        {{"crop", "--mode", "trim", "--x", "3"}, "--x"},
        {{"crop", "--ratio", "3:2", "--tolerance", "5"}, "--tolerance"},
        {{"crop", "--mode", "trim", "--tolerance", "256"}, "--tolerance"},
    };
    for (const auto& c : bad) {
        QByteArray err;
        EXPECT_EQ(RunCli(c.arguments + QStringList{"-o", dir_.filePath("bad"), file}, nullptr, &err), 2)
            << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.message)) << c.arguments.join(' ').toStdString() << ": " << err.toStdString();
        // The folder is checked after every case, so any refusal that came after writing had begun
        // would show up here.
        EXPECT_FALSE(QDir(dir_.filePath("bad")).exists());
    }
    // What only a picture's own size makes impossible fails that file; it is never "Done".
    for (const QStringList& arguments :
         {QStringList{"watermark", "--file", file, "--anchor", "top-left", "--margin", "500"},
          QStringList{"crop", "--mode", "rect", "--x", "100", "--y", "0", "--width", "5", "--height", "5"}}) {
        // A 500-pixel margin cannot fit in a 40 x 30 picture, and x 100 lies beyond its width.
        // These fail per file with status 1, and picture.png must not be written.
        const QString folder = run(arguments, {file}, 1);
        EXPECT_FALSE(QFileInfo::exists(folder + "/picture.png")) << arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace tolvane::cli
