// JPEG crops without re-encoding, against jpegtran -crop: the same decoded pixels and the
// source's own quality where the part's left and top edges lie on the block grid, alone or
// after a quarter turn; the pixel path (at the source's quality) where they do not, where the
// step needs the pixels (trim) or where it is turned off, with the row saying which way it went.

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

QImage Stored(const QString& path) { return imaging::LoadImageByExtension(path, imaging::ReadOptions{false}); }

class LosslessCrop : public tolvane::test::TemporaryHomeTest {
protected:
    // A q90 JPEG of the given size and chroma layout ("2x2" is 4:2:0, "2x1" 4:2:2).
    QString makeJpeg(const QString& name, int width, int height, const QString& sampling = "2x2") {
        const QString path = root_ + "/" + name;
        QDir().mkpath(root_ + "/src");
        const QString png = root_ + "/src/" + name + ".png";
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(width, height, 3), png);
        EXPECT_EQ(RunProgram("convert", {png, "-quality", "90", "-sampling-factor", sampling, path}), 0);
        return path;
    }
    QString jpegtran(const QString& source, const QStringList& transform) {
        const QString out = root_ + "/jpegtran.jpg";
        QFile::remove(out);
        EXPECT_EQ(RunProgram("jpegtran", QStringList{"-perfect", "-copy", "none"} + transform +
                                             QStringList{"-outfile", out, source}),
                  0);
        return out;
    }
    // Runs a command on `source` into out/ with --json; returns its output line and stderr.
    std::pair<QByteArray, QByteArray> run(const QStringList& arguments, const QString& source) {
        QByteArray out, err;
        EXPECT_EQ(
            RunCli(arguments + QStringList{"--json", "-o", folder(), "--overwrite", "overwrite", "--quiet", source},
                   &out, &err),
            0)
            << arguments.join(' ').toStdString() << ": " << err.toStdString();
        return {out.split('\n').value(0), err};
    }
    QString folder() const { return root_ + "/out"; }
};

TEST_F(LosslessCrop, OnTheBlockGridMatchesJpegtranAndKeepsTheQuality) {
    const QString source = makeJpeg("a.jpg", 96, 80);  // 4:2:0: 16 x 16 blocks
    const struct {
        QStringList command;
        QStringList jpegtran;
    } cases[] = {
        {{"crop", "--mode", "rect", "--x", "16", "--y", "32", "--width", "41", "--height", "27"},
         {"-crop", "41x27+16+32"}},
        {{"crop", "--mode", "size", "--width", "50", "--height", "30", "--anchor", "top-left"}, {"-crop", "50x30+0+0"}},
        {{"crop", "--ratio", "1:1", "--anchor", "right"}, {"-crop", "80x80+16+0"}},
        // A rectangle reaching past the right edge keeps what lies inside.
        {{"crop", "--mode", "rect", "--x", "64", "--y", "0", "--width", "500", "--height", "16"},
         {"-crop", "32x16+64+0"}},
        // The turn first, then the crop of the turned picture (80 x 96).
        {{"process", "--rotate", "90", "--crop-mode", "rect", "--crop-x", "16", "--crop-y", "48", "--crop-width", "30",
          "--crop-height", "40"},
         {"-rotate", "90", "-crop", "30x40+16+48"}},
        {{"process", "--mirror", "horizontal", "--crop-ratio", "1:1", "--crop-anchor", "bottom-left"},
         {"-flip", "horizontal", "-crop", "80x80+0+0"}},
    };
    for (const auto& c : cases) {
        const std::string what = c.command.join(' ').toStdString();
        const auto [line, err] = run(c.command, source);
        const QString output = folder() + "/a.jpg";
        EXPECT_EQ(Stored(output), Stored(jpegtran(source, c.jpegtran))) << what;
        EXPECT_EQ(Identify("%Q", output), "90") << what;
        EXPECT_TRUE(line.contains("\"note\":\"cropped without re-encoding\"")) << what << ": " << line.toStdString();
    }
}

TEST_F(LosslessCrop, OffTheGridOrByPixelsReEncodesAndSaysWhy) {
    const QString source = makeJpeg("a.jpg", 96, 80);
    const QString wide = makeJpeg("wide.jpg", 96, 80, "2x1");  // 4:2:2: 16 x 8 blocks
    const struct {
        QStringList command;
        QString file;
        QString size;  // and quality
        QString note;  // empty: none
    } cases[] = {
        {{"crop", "--mode", "rect", "--x", "5", "--y", "16", "--width", "40", "--height", "40"},
         source,
         "40x40 90",
         "re-encoded at quality 90, the crop's left or top edge is off the 16-pixel block grid"},
        {{"crop", "--mode", "rect", "--x", "16", "--y", "8", "--width", "40", "--height", "40", "--quality", "60"},
         source,
         "40x40 60",
         "re-encoded at quality 60, the crop's left or top edge is off the 16-pixel block grid"},
        // 4:2:2 blocks are 8 high, so y 8 lies on its grid; turned, its blocks are 8 x 16 and the
        // corner has to lie on 16 both ways.
        {{"crop", "--mode", "rect", "--x", "16", "--y", "8", "--width", "40", "--height", "40"},
         wide,
         "40x40 90",
         "cropped without re-encoding"},
        {{"process", "--rotate", "90", "--crop-mode", "rect", "--crop-x", "8", "--crop-y", "16", "--crop-width", "40",
          "--crop-height", "40"},
         wide,
         "40x40 90",
         "re-encoded at quality 90, the crop's left or top edge is off the 16-pixel block grid"},
        {{"crop", "--ratio", "1:1", "--no-lossless-turns"}, source, "80x80 75", ""},
        {{"crop", "--mode", "trim", "--tolerance", "0"}, source, "96x80 75", ""},
        // A step that needs the pixels takes them all.
        {{"process", "--crop-ratio", "1:1", "--canvas-ratio", "2:1"}, source, "160x80 75", ""},
    };
    for (const auto& c : cases) {
        const std::string what = c.command.join(' ').toStdString();
        const auto [line, err] = run(c.command, c.file);
        const QString output = folder() + "/" + QFileInfo(c.file).fileName();
        EXPECT_EQ(Identify("%wx%h %Q", output), c.size) << what;
        if (c.note.isEmpty()) {
            EXPECT_FALSE(line.contains("note")) << what << ": " << line.toStdString();
        } else {
            EXPECT_TRUE(line.contains(QStringLiteral("\"note\":\"%1\"").arg(c.note).toUtf8()))
                << what << ": " << line.toStdString();
            EXPECT_TRUE(err.contains(c.note.toUtf8())) << what << ": " << err.toStdString();
        }
    }
}

TEST_F(LosslessCrop, APartOutsideThePictureFailsItsRow) {
    const QString source = makeJpeg("a.jpg", 96, 80);
    QByteArray out, err;
    EXPECT_EQ(RunCli({"crop", "--mode", "rect", "--x", "160", "--y", "0", "--width", "16", "--height", "16", "-o",
                      folder(), "--quiet", source},
                     &out, &err),
              1);
    EXPECT_TRUE(err.contains("lies outside")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder() + "/a.jpg"));
}

}  // namespace
}  // namespace tolvane::cli
