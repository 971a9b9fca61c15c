// The operations through tolvane-cli on real files, checked against GraphicsMagick doing
// the same turn or mirror on the same input.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/TestFiles.h"

using tolvane::test::DecodeWithGm;
using tolvane::test::RunCli;
using tolvane::test::RunProgram;

// The 37 x 23 picture is not square, so a quarter turn swaps its sides, and a turn in the wrong
// direction or a mirror on the wrong axis moves pixels away from the reference.
TEST(CommandLine, TurnsAndMirrorsMatchGraphicsMagick) {
    QTemporaryDir folder;
    const QString input = folder.filePath("in.ppm");
    ASSERT_TRUE(tolvane::test::MakeTestPicture(37, 23).save(input));
    struct Case {
        QStringList ours;
        QStringList gm;
    };
    const Case cases[] = {
        {{"rotate", "--angle", "90"}, {"-rotate", "90"}},
        {{"rotate", "--angle", "90", "--anticlockwise"}, {"-rotate", "270"}},
        {{"rotate", "--angle", "180"}, {"-rotate", "180"}},
        {{"rotate", "--angle", "-450"}, {"-rotate", "270"}},  // 360 + 450 anticlockwise
        {{"mirror", "--horizontal"}, {"-flop"}},
        {{"mirror", "--vertical"}, {"-flip"}},
    };
    for (const Case& c : cases) {
        const QString label = c.ours.join(' ');
        const QString outFolder = folder.filePath("out");
        // Clearing the output folder for each case means the file checked below can only have come
        // from this case's run.
        QDir(outFolder).removeRecursively();
        QByteArray err;
        // The captured stderr is printed with a failing status so that the CLI's own message
        // shows.
        ASSERT_EQ(
            RunCli(c.ours + QStringList{"--quiet", "--overwrite", "overwrite", "-o", outFolder, input}, nullptr, &err),
            0)
            << label.toStdString() << ": " << err.toStdString();
        const QString reference = folder.filePath("reference.ppm");
        ASSERT_EQ(RunProgram("gm", QStringList{"convert", input} + c.gm + QStringList{reference}), 0);
        // The output keeps the input's file name. Both images are decoded by gm, so the comparison
        // does not rest on our own reader.
        const QImage ours = DecodeWithGm(outFolder + "/in.ppm");
        ASSERT_FALSE(ours.isNull()) << label.toStdString();
        EXPECT_EQ(ours, DecodeWithGm(reference)) << label.toStdString();
    }
}

TEST(CommandLine, UnreadableWatermarkEndsTheRunBeforeTheFirstFile) {
    QTemporaryDir folder;
    const QString input = folder.filePath("in.ppm");
    ASSERT_TRUE(tolvane::test::MakeTestPicture(8, 8).save(input));
    const QString outFolder = folder.filePath("out");
    QByteArray out, err;
    const int status = RunCli({"watermark", "--file", folder.filePath("no-such-mark.png"), "--quiet", "--overwrite",
                               "overwrite", "-o", outFolder, input},
                              &out, &err);
    // The watermark file does not exist, so the run must fail and name it on stderr.
    EXPECT_NE(status, 0);
    EXPECT_TRUE(err.contains("no-such-mark.png")) << err.toStdString();
    // An empty output folder shows the run stopped before it wrote anything for the input.
    EXPECT_TRUE(tolvane::test::FilesIn(outFolder).isEmpty());
}
