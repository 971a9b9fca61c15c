// JPEG quarter turns and mirrors without re-encoding, against jpegtran -perfect: the same
// decoded pixels and the source's own quality; the pixel path where the turn is not exact
// for the size (at the source's quality unless one is given, or trimmed like jpegtran -trim),
// or when turned off; a photo's EXIF orientation folded into the turn.

#include <gtest/gtest.h>

#include <QDir>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::Identify;
using tolvane::test::RunCli;
using tolvane::test::RunProgram;

class LosslessTurn : public tolvane::test::TemporaryHomeTest {
protected:
    // A q90 JPEG of the given size, optionally tagged with an EXIF orientation.
    QString makeJpeg(const QString& name, int width, int height, int orientation = 0) {
        const QString path = root_ + "/" + name;
        QDir().mkpath(root_ + "/src");
        const QString png = root_ + "/src/" + name + ".png";
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(width, height, 7), png);
        EXPECT_EQ(RunProgram("convert", {png, "-quality", "90", "-sampling-factor", "2x2", path}), 0);
        if (orientation) {
            EXPECT_EQ(RunProgram("exiftool", {"-n", QStringLiteral("-Orientation=%1").arg(orientation),
                                              "-overwrite_original", path}),
                      0);
        }
        return path;
    }
    QString jpegtran(const QString& source, const QStringList& turn, const QString& edges = "-perfect") {
        const QString out = root_ + "/jpegtran.jpg";
        QFile::remove(out);
        EXPECT_EQ(
            RunProgram("jpegtran", QStringList{edges, "-copy", "none"} + turn + QStringList{"-outfile", out, source}),
            0);
        return out;
    }
    // Runs a command that writes into out/; returns the output's path.
    QString runInto(const QStringList& arguments, const QString& name) {
        const QString folder = root_ + "/out";
        QDir().mkpath(folder);
        QByteArray err;
        EXPECT_EQ(RunCli(arguments + QStringList{"-o", folder, "--overwrite", "overwrite", "--quiet"}, nullptr, &err),
                  0)
            << err.toStdString();
        return folder + "/" + name;
    }
};

QImage Stored(const QString& path) { return imaging::LoadImageByExtension(path, imaging::ReadOptions{false}); }

TEST_F(LosslessTurn, ExactTurnsMatchJpegtranAndKeepTheQuality) {
    const QString source = makeJpeg("a.jpg", 64, 48);
    const struct {
        QStringList command;
        QStringList jpegtran;
    } cases[] = {
        {{"rotate", "--angle", "90"}, {"-rotate", "90"}},
        {{"rotate", "--angle", "90", "--anticlockwise"}, {"-rotate", "270"}},
        {{"rotate", "--angle", "-180"}, {"-rotate", "180"}},
        {{"mirror", "--horizontal"}, {"-flip", "horizontal"}},
        {{"mirror", "--vertical"}, {"-flip", "vertical"}},
        {{"process", "--rotate", "270"}, {"-rotate", "270"}},
        {{"process", "--mirror", "vertical", "--convert", ".jpeg"}, {"-flip", "vertical"}},
    };
    for (const auto& c : cases) {
        const QString name = c.command.contains("--convert") ? "a.jpeg" : "a.jpg";
        const QString output = runInto(c.command + QStringList{source}, name);
        EXPECT_EQ(Stored(output), Stored(jpegtran(source, c.jpegtran))) << c.command.join(' ').toStdString();
        EXPECT_EQ(Identify("%Q", output), "90") << c.command.join(' ').toStdString();
    }
}

TEST_F(LosslessTurn, PixelPathWhereTheTurnIsNotExactOrTurnedOff) {
    // 4:2:0 blocks are 16 x 16: a quarter turn of 70 x 40 would move partial blocks.
    const QString odd = makeJpeg("odd.jpg", 70, 40);
    QString output = runInto({"rotate", "--angle", "90", odd}, "odd.jpg");
    EXPECT_EQ(Identify("%wx%h %Q", output), "40x70 90");  // the source's own quality, not the default
    output = runInto({"rotate", "--angle", "90", "--quality", "75", odd}, "odd.jpg");
    EXPECT_EQ(Identify("%wx%h %Q", output), "40x70 75");  // one given is kept, the default too

    const QString even = makeJpeg("even.jpg", 64, 48);
    output = runInto({"rotate", "--angle", "90", "--no-lossless-turns", even}, "even.jpg");
    EXPECT_EQ(Identify("%wx%h %Q", output), "48x64 75");
    // An angle that is no quarter turn never takes the lossless path.
    output = runInto({"rotate", "--angle", "45", even}, "even.jpg");
    EXPECT_EQ(Identify("%Q", output), "75");
}

// The row says what was done when a turn was not plainly lossless: in the JSON line, and on
// stderr for a person.
TEST_F(LosslessTurn, TrimKeepsTheTurnLosslessAndEveryRowSaysWhatWasDone) {
    const QString odd = makeJpeg("odd.jpg", 70, 40);
    const QString even = makeJpeg("even.jpg", 64, 48);
    const QString folder = root_ + "/out";
    QDir().mkpath(folder);
    const struct {
        QStringList flags;
        QString size;
        QString note;
    } cases[] = {
        {{}, "40x70 90", "re-encoded at quality 90, no lossless turn possible"},
        {{"--trim"}, "32x70 90", "turned without loss, partial edge blocks trimmed"},
    };
    for (const auto& c : cases) {
        QByteArray out, err;
        ASSERT_EQ(RunCli(QStringList{"rotate", "--angle", "90", "--json", "-o", folder, "--overwrite", "overwrite",
                                     "--quiet", odd, even} +
                             c.flags,
                         &out, &err),
                  0)
            << err.toStdString();
        const QList<QByteArray> lines = out.split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("\"note\":\"%1\"").arg(c.note).toUtf8()))
            << lines[0].toStdString();
        EXPECT_FALSE(lines[1].contains("note")) << lines[1].toStdString();  // exact: nothing to say
        EXPECT_TRUE(err.contains(c.note.toUtf8())) << err.toStdString();
        EXPECT_EQ(Identify("%wx%h %Q", folder + "/odd.jpg"), c.size);
    }
    EXPECT_EQ(Stored(folder + "/odd.jpg"), Stored(jpegtran(odd, {"-rotate", "90"}, "-trim")));
}

TEST_F(LosslessTurn, TheExifOrientationIsFoldedIn) {
    // Tagged "turn clockwise to view": upright and then turned clockwise is a half turn of the
    // stored pixels; without auto-orient it is the plain quarter turn.
    const QString source = makeJpeg("tagged.jpg", 64, 48, 6);
    QString output = runInto({"rotate", "--angle", "90", source}, "tagged.jpg");
    EXPECT_EQ(Stored(output), Stored(jpegtran(source, {"-rotate", "180"})));
    QByteArray tag;
    RunProgram("exiftool", {"-s3", "-n", "-Orientation", output}, &tag);
    EXPECT_EQ(tag.trimmed(), "1");

    output = runInto({"rotate", "--angle", "90", "--no-auto-orient", source}, "tagged.jpg");
    EXPECT_EQ(Stored(output), Stored(jpegtran(source, {"-rotate", "90"})));
}

}  // namespace
}  // namespace tolvane::cli
