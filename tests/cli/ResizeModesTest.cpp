// The resize modes on the command line: the box modes give the right size for every
// orientation through resize and process alike, the old modes keep their rules for unusual
// sizes, and an impossible box is a usage error that writes nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::RunCli;

// The fixture points TOLVANE_HOME at a fresh temporary folder and writes three PNGs of known sizes
// (landscape 400x300, portrait 300x500, small 64x48), which every case in these tests runs
// against.
class ResizeModes : public testing::Test {
protected:
    void SetUp() override {
        // Set before any run, so the CLI reads its home from the temporary folder and not from the
        // user's.
        qputenv("TOLVANE_HOME", dir_.path().toLocal8Bit());
        for (const auto& [name, size] : {std::pair{"landscape", QSize(400, 300)},
                                         std::pair{"portrait", QSize(300, 500)}, std::pair{"small", QSize(64, 48)}})
            imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(size.width(), size.height()),
                                          dir_.filePath(QStringLiteral("%1.png").arg(name)));
    }
    // The sizes written for the three pictures.
    std::vector<QSize> sizes(const QStringList& arguments) {
        // Each call writes into a new folder (out1, out2, …), so a file left by an earlier case
        // can never be read back as this case's result.
        const QString folder = dir_.filePath(QStringLiteral("out%1").arg(++runs_));
        QByteArray err;
        const QStringList files{dir_.filePath("landscape.png"), dir_.filePath("portrait.png"),
                                dir_.filePath("small.png")};
        // The three files always go last and in a fixed order, so the returned sizes line up with
        // the landscape, portrait, small order of the expected lists.
        EXPECT_EQ(RunCli(arguments + QStringList{"--quiet", "-o", folder} + files, nullptr, &err), 0)
            << arguments.join(' ').toStdString() << ": " << err.toStdString();
        std::vector<QSize> written;
        for (const char* name : {"landscape", "portrait", "small"})
            written.push_back(
                imaging::LoadImageByExtension(QStringLiteral("%1/%2.png").arg(folder, QLatin1String(name))).size());
        return written;
    }
    QTemporaryDir dir_;
    int runs_ = 0;
};

TEST_F(ResizeModes, SizesForEveryOrientation) {
    // Fit 200x200 scales by the smaller ratio: 400x300 by 0.5 gives 200x150, and 300x500 by 0.4
    // gives 120x200. Short side 100 on 300x500 gives 100x166.7, rounded to 167. The old
    // --keep-ratio mode follows the width, so 300x500 becomes 200x333.
    const struct {
        QStringList arguments;
        std::vector<QSize> expected;  // landscape 400x300, portrait 300x500, small 64x48
    } cases[] = {
        {{"resize", "--mode", "fit", "--width", "200", "--height", "200"}, {{200, 150}, {120, 200}, {64, 48}}},
        {{"resize", "--mode", "fit", "--width", "200", "--height", "200", "--enlarge"},
         {{200, 150}, {120, 200}, {200, 150}}},
        {{"resize", "--mode", "long", "--side", "100"}, {{100, 75}, {60, 100}, {64, 48}}},
        {{"resize", "--mode", "short", "--side", "100"}, {{133, 100}, {100, 167}, {64, 48}}},
        {{"resize", "--mode", "fill", "--width", "100", "--height", "100"}, {{100, 100}, {100, 100}, {64, 48}}},
        {{"resize", "--mode", "fill", "--width", "100", "--height", "100", "--filter", "smooth"},
         {{100, 100}, {100, 100}, {64, 48}}},
        {{"process", "--resize-mode", "fit", "--resize", "200x200"}, {{200, 150}, {120, 200}, {64, 48}}},
        {{"process", "--resize-mode", "long", "--resize-side", "100", "--filter", "smooth"},
         {{100, 75}, {60, 100}, {64, 48}}},
        {{"process", "--rotate", "90", "--resize-mode", "fill", "--resize", "100x50", "--filter", "smooth"},
         {{100, 50}, {100, 50}, {48, 50}}},  // the small one, turned to 48x64, is only cut
        // The old modes keep their meaning; --shrink-only holds them to the source.
        {{"resize", "--width", "200", "--height", "200", "--keep-ratio"}, {{200, 150}, {200, 333}, {200, 150}}},
        {{"resize", "--width", "200", "--height", "200", "--keep-ratio", "--shrink-only"},
         {{200, 150}, {200, 333}, {64, 48}}},
        {{"resize", "--width", "0", "--height", "200", "--keep-ratio"}, {{400, 300}, {300, 500}, {64, 48}}},
        {{"resize", "--width", "-5", "--height", "0"}, {{5, 300}, {5, 500}, {5, 48}}},
        {{"resize", "--percent", "0"}, {{400, 300}, {300, 500}, {64, 48}}},
    };
    // Each case names its arguments in the failure message, since the loop runs many modes in one
    // test.
    for (const auto& c : cases) EXPECT_EQ(sizes(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

// A file the two old modes write at its own size says so in its row, on stderr and in the
// JSON line; a file that was resized, or that a box mode kept, has nothing to say.
TEST_F(ResizeModes, AnUnchangedSizeIsNotedInTheRow) {
    // The noted flag says whether the "not resized" note must appear.
    const struct {
        QStringList arguments;
        bool noted;
    } cases[] = {
        {{"resize", "--percent", "0"}, true},
        {{"resize", "--percent", "100", "--filter", "smooth"}, true},  // sized as the file is read
        {{"resize", "--width", "0", "--height", "0"}, true},
        {{"resize", "--width", "800", "--height", "600", "--keep-ratio", "--shrink-only"}, true},
        {{"process", "--rotate", "180", "--resize", "400x300"}, true},
        {{"process", "--resize-percent", "100", "--filter", "smooth", "--mirror", "vertical"}, true},
        {{"resize", "--percent", "50"}, false},
        {{"resize", "--mode", "long", "--side", "4000"}, false},
    };
    // Only the landscape file is used, so the note always reads 400 x 300.
    const QString file = dir_.filePath("landscape.png");
    for (const auto& c : cases) {
        const std::string what = c.arguments.join(' ').toStdString();
        QByteArray out, err;
        // Every case writes to the same notes folder, so overwrite is needed after the first case.
        EXPECT_EQ(RunCli(c.arguments + QStringList{"--json", "--quiet", "-o", dir_.filePath("notes"), "--overwrite",
                                                   "overwrite", file},
                         &out, &err),
                  0)
            << what << ": " << err.toStdString();
        const QByteArray note = "not resized, kept at its size of 400 x 300";
        // With one input file, the first line of standard output is that file's JSON row.
        const QByteArray row = out.split('\n').value(0);
        // The note has to be both the row's "note" value and a line on standard error, or be
        // missing from both.
        EXPECT_EQ(row.contains("\"note\":\"" + note + "\""), c.noted) << what << ": " << row.toStdString();
        EXPECT_EQ(err.contains(note), c.noted) << what << ": " << err.toStdString();
    }
}

// Each request must fail with status 2, with a message naming the option or rule it broke.
TEST_F(ResizeModes, ImpossibleRequestsAreUsageErrors) {
    const struct {
        QStringList arguments;
        const char* message;
    } bad[] = {
        {{"resize", "--mode", "fit", "--width", "0", "--height", "200"}, "at least 1 pixel"},
        {{"resize", "--mode", "fill", "--width", "200", "--height", "-5"}, "at least 1 pixel"},
        {{"resize", "--mode", "long", "--side", "0"}, "--side"},
        {{"resize", "--mode", "square", "--side", "10"}, "--mode"},
        {{"resize", "--mode", "fit", "--width", "200"}, "--height"},
        {{"resize", "--mode", "long", "--side", "10", "--shrink-only", "--enlarge"}, "--enlarge"},
        {{"resize", "--width", "10", "--height", "10", "--side", "10"}, "--side"},
        {{"process", "--resize-mode", "fit", "--resize", "0x200"}, "at least 1 pixel"},
        {{"process", "--resize-mode", "short", "--resize-side", "-1"}, "--resize-side"},
        {{"process", "--rotate", "90", "--resize-enlarge"}, "resize step"},
    };
    for (const auto& c : bad) {
        QByteArray err;
        EXPECT_EQ(RunCli(c.arguments + QStringList{"-o", dir_.filePath("bad"), dir_.filePath("landscape.png")}, nullptr,
                         &err),
                  2)
            << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.message)) << c.arguments.join(' ').toStdString() << ": " << err.toStdString();
        // The bad folder is never created, so each check fails before any output folder or file is
        // made.
        EXPECT_FALSE(QDir(dir_.filePath("bad")).exists());
    }
}

}  // namespace
}  // namespace tolvane::cli
