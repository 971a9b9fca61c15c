// The pack and unpack runs end to end: round trips checked by independent readers, the
// thumbnails' frames, every refusal and question, the command line, and packs killed
// half-way.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "PackageTestSupport.h"
#include "core/imaging/ImageFiles.h"
#include "core/package/PackageFile.h"
#include "core/package/PackagePassword.h"
#include "support/TestFiles.h"

namespace tolvane::package::test {
namespace {

using tolvane::test::ClaimHugeJpegSize;
using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

// A folder is packed and then unpacked, and the results are checked against the source files.
TEST(PackRun, RoundTripKeepsBytesAndPixels) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QStringList names = MakeImageFolder(in);
    ScriptedHost packHost;
    // The request fields, as the calls here use them: source folder, package path, password
    // switch, password, confirmation.
    const PackResult packed = RunPack({in, dir.filePath("pics"), false, {}, {}}, packHost);
    ASSERT_EQ(packed.outcome, RunOutcome::Completed);
    // ".orb" is appended to the bare target name.
    EXPECT_EQ(packed.packagePath, dir.filePath("pics.orb"));
    EXPECT_EQ(packHost.messages, QStringList({messages::kPackDone}));
    EXPECT_EQ(packHost.progress.last(), qMakePair(5, 5));
    // The stored count is 6.
    EXPECT_EQ(ReadFileCount(packed.packagePath), 6);

    QStringList expected = {"LargeImage -", "PassWord -",   "PassWord/PassWordValue 12",
                            "SmallImage -", "TotalFiles -", "TotalFiles/TotalFilesValue 4"};
    const QStringList listing = OlefileListing(packed.packagePath);
    for (const QString& name : names) {
        // Each thumbnail is 19254 bytes: an 80×80 picture at 3 bytes per pixel is 19200 bytes,
        // plus a 54-byte BMP header.
        EXPECT_TRUE(listing.contains("SmallImage/" + name + " 19254")) << name.toStdString();
        EXPECT_EQ(listing.filter("LargeImage/" + name + " ").size(), 1) << name.toStdString();
    }
    // The six fixed entries plus one thumbnail and one image stream per source file.
    EXPECT_EQ(listing.size(), expected.size() + 2 * names.size());
    EXPECT_TRUE(SevenZipAccepts(packed.packagePath));
    // JPEGs are stored byte for byte.
    EXPECT_EQ(GsfCat(packed.packagePath, "LargeImage/tall.jpg"), ReadBytes(in + "/tall.jpg"));

    ScriptedHost unpackHost;
    const QString out = dir.filePath("out");
    const UnpackResult unpacked = RunUnpack({packed.packagePath, out}, unpackHost);
    ASSERT_EQ(unpacked.outcome, RunOutcome::Completed);
    // The output folder does not exist yet, so the run asks once; the scripted host answers yes by
    // default, and the folder is created.
    EXPECT_EQ(unpackHost.questions, QStringList({messages::kFolderMissing}));
    EXPECT_EQ(unpackHost.messages, QStringList({messages::kUnpackDone}));
    EXPECT_EQ(unpackHost.passwordPrompts, 0);
    names.sort();
    QStringList written = FilesIn(out);
    written.sort();
    EXPECT_EQ(written, names);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // BMPs are compared by pixels and bit depth instead of bytes, since only those must
        // survive the round trip; JPEGs must come back unchanged.
        if (name.endsWith("bmp", Qt::CaseInsensitive)) {
            EXPECT_EQ(GmPixels(out + "/" + name), GmPixels(in + "/" + name));
            EXPECT_EQ(imaging::ReadImageInfo(out + "/" + name).bitsPerPixel,
                      imaging::ReadImageInfo(in + "/" + name).bitsPerPixel);
        } else {
            EXPECT_EQ(ReadBytes(out + "/" + name), ReadBytes(in + "/" + name));
        }
    }
}

// The thumbnail frames: the sunken box hugs the scaled image inside the raised outer frame.
TEST(PackRun, ThumbnailFramesFollowTheImageShape) {
    // Wide, tall and square black images show how the sunken frame adapts to the aspect ratio.
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QDir().mkdir(in);
    Gm({"convert", "-size", "200x100", "xc:black", in + "/wide.bmp"});
    Gm({"convert", "-size", "100x200", "xc:black", in + "/tall.bmp"});
    Gm({"convert", "-size", "50x50", "xc:black", in + "/square.bmp"});
    ScriptedHost host;
    ASSERT_EQ(RunPack({in, dir.filePath("t.orb"), false, {}, {}}, host).outcome, RunOutcome::Completed);
    struct Frame {
        const char* name;
        int x, y, w, h;  // the sunken frame
    };
    // The wide and tall boxes mirror each other, each centred on its short axis: (80 − 33) / 2
    // rounds down to 23.
    for (const Frame& f :
         {Frame{"wide.bmp", 7, 23, 64, 33}, Frame{"tall.bmp", 23, 7, 33, 64}, Frame{"square.bmp", 7, 7, 65, 64}}) {
        SCOPED_TRACE(f.name);
        const QString file = dir.filePath(QString("thumb-%1").arg(f.name));
        WriteBytes(file, GsfCat(dir.filePath("t.orb"), QString("SmallImage/") + f.name));
        const QImage thumb = GmPixels(file);
        ASSERT_EQ(thumb.size(), QSize(80, 80));
        const QColor white(255, 255, 255), grey(128, 128, 128), black(0, 0, 0);
        // Outer frame: white on the left edge and grey on the bottom edge, the shading of a raised
        // box.
        EXPECT_EQ(thumb.pixelColor(0, 40), white);  // outer frame, raised
        EXPECT_EQ(thumb.pixelColor(40, 79), grey);
        // Sunken frame: grey on its left and top, white on its right and bottom, the opposite of
        // the outer frame.
        EXPECT_EQ(thumb.pixelColor(f.x, f.y + f.h / 2), grey);         // left edge of the sunken frame
        EXPECT_EQ(thumb.pixelColor(f.x + f.w / 2, f.y), grey);         // top
        EXPECT_EQ(thumb.pixelColor(f.x + f.w, f.y + f.h / 2), white);  // right
        EXPECT_EQ(thumb.pixelColor(f.x + f.w / 2, f.y + f.h), white);  // bottom
        // The image fills the box from just inside one corner to just inside the other, and the
        // pixel just beyond the box is no longer image.
        EXPECT_EQ(thumb.pixelColor(f.x + 1, f.y + 1), black);          // the image inside
        EXPECT_EQ(thumb.pixelColor(f.x + f.w - 1, f.y + f.h - 1), black);
        EXPECT_NE(thumb.pixelColor(f.x + f.w + 1, f.y + f.h + 1), black);
    }
}

// Every refused request yields exactly one message, and the first check that fails decides which.
TEST(PackRun, ChecksComeInOrderWithTheirMessages) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    MakeImageFolder(in);
    const QString empty = dir.filePath("empty");
    QDir().mkdir(empty);
    QDir().mkdir(empty + "/sub.jpg");
    struct Case {
        PackRequest request;
        QString message;
    };
    const QString package = dir.filePath("p.orb");
    // From the cases: differing passwords are reported even with the switch off; "a" against " a "
    // is not reported as differing, so the comparison trims them, and the missing folder wins; a
    // relative bare target counts as a missing folder; passwords of only whitespace are blank; a
    // folder holding just a subfolder named like an image has no image.
    const QList<Case> cases = {
        {{in, package, false, "old", "older"}, messages::kPasswordsDiffer},  // checked even when off
        {{in + "/nope", package, true, "a", " a "}, messages::kFolderMissing},
        {{in, "bare.orb", false, {}, {}}, messages::kFolderMissing},
        {{in, dir.filePath("nope/p.orb"), false, {}, {}}, messages::kFolderMissing},
        {{in, package, true, "  ", "\t"}, messages::kPasswordBlank},
        {{empty, package, false, {}, {}}, messages::kNoImage},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        const PackResult result = RunPack(c.request, host);
        EXPECT_EQ(result.outcome, RunOutcome::Refused);
        EXPECT_EQ(host.messages, QStringList({c.message}));
    }
    // No refused run left a package behind.
    EXPECT_FALSE(QFile::exists(package));

    // An extension of ".orb" in any case is kept; any other extension gets ".orb" appended.
    for (const auto& [given, used] : QList<QPair<QString, QString>>{{"x.ORB", "x.ORB"}, {"x.zip", "x.zip.orb"}}) {
        ScriptedHost host;
        const PackResult result = RunPack({in, dir.filePath(given), true, " secret ", " secret "}, host);
        EXPECT_EQ(result.packagePath, dir.filePath(used));
        EXPECT_TRUE(QFile::exists(dir.filePath(used)));
        // The stored field keeps the spaces of the password as entered, padded with NULs to 12
        // bytes.
        EXPECT_EQ(GsfCat(dir.filePath(used), "PassWord/PassWordValue"), QByteArray(" secret \0\0\0\0", 12));
    }
}

// ClaimHugeJpegSize makes the JPEG claim dimensions too large to load, so thumbnail creation fails
// while the file itself stays intact.
TEST(PackRun, ThumbnailFailureIsReportedAndTheRunGoesOn) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QDir().mkdir(in);
    Gm({"convert", "-size", "16x16", "xc:blue", in + "/huge.jpg"});
    const QByteArray jpeg = ClaimHugeJpegSize(in + "/huge.jpg");
    ASSERT_FALSE(jpeg.isEmpty());
    ScriptedHost host;
    ASSERT_EQ(RunPack({in, dir.filePath("p.orb"), false, {}, {}}, host).outcome, RunOutcome::Completed);
    // The failure is reported once, naming the file, and the run then finishes with its usual done
    // message.
    EXPECT_EQ(host.messages, QStringList({QString::fromUtf8("Error occur when load file\xEF\xBC\x9A") + in +
                                              "/huge.jpg\rThis is not a ORB File or the file is broken",
                                          messages::kPackDone}));
    // The image itself is still stored byte for byte, so only the thumbnail was lost.
    EXPECT_EQ(GsfCat(dir.filePath("p.orb"), "LargeImage/huge.jpg"), jpeg);
}

// Runs started from inside another run's progress callback are refused as Busy.
TEST(PackRun, ASecondRunDuringAFirstIsTurnedAway) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    MakeImageFolder(a);
    MakeImageFolder(b);
    ScriptedHost host;
    int nested = 0;
    host.onProgress = [&] {
        ScriptedHost other;
        // Both nested runs are tried on every progress report; `nested` grows only when both are
        // refused.
        if (RunPack({b, dir.filePath("a.orb"), false, {}, {}}, other).outcome == RunOutcome::Busy &&
            RunUnpack({dir.filePath("a.orb"), dir.filePath("x")}, other).outcome == RunOutcome::Busy)
            ++nested;
    };
    ASSERT_EQ(RunPack({a, dir.filePath("a.orb"), false, {}, {}}, host).outcome, RunOutcome::Completed);
    // Equal to the number of reports, so every single report saw both nested runs refused.
    EXPECT_EQ(nested, host.progress.size());
    EXPECT_EQ(ReadFileCount(dir.filePath("a.orb")), 6);
    // The nested unpack created no output folder, and the outer package holds the outer run's
    // count of 6.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST(UnpackRun, ChecksQuestionsAndPasswords) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    MakeImageFolder(in);
    ScriptedHost packHost;
    const QString locked = dir.filePath("locked.orb");
    ASSERT_EQ(RunPack({in, locked, true, "pw", "pw"}, packHost).outcome, RunOutcome::Completed);

    {
        ScriptedHost host;
        // A package that does not exist is refused before any question is asked.
        EXPECT_EQ(RunUnpack({dir.filePath("none.orb"), dir.path()}, host).outcome, RunOutcome::Refused);
        EXPECT_EQ(host.messages, QStringList({messages::kFileMissing}));
    }
    {
        ScriptedHost host;
        // Declining to create the missing output folder cancels silently and creates nothing.
        host.answerYes = false;
        EXPECT_EQ(RunUnpack({locked, dir.filePath("new")}, host).outcome, RunOutcome::Cancelled);
        EXPECT_TRUE(host.messages.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("new")));
    }
    {
        ScriptedHost host;
        // A folder whose parent is missing cannot be created, which is reported.
        EXPECT_EQ(RunUnpack({locked, dir.filePath("no/parent")}, host).outcome, RunOutcome::Refused);
        EXPECT_EQ(host.messages, QStringList({messages::kCannotCreateFolder}));
    }
    {
        ScriptedHost host;  // cancelled prompt: silent
        // The default scripted host cancels the password prompt; the run ends with no message
        // after one prompt.
        EXPECT_EQ(RunUnpack({locked, dir.path()}, host).outcome, RunOutcome::Cancelled);
        EXPECT_EQ(host.passwordPrompts, 1);
        EXPECT_TRUE(host.messages.isEmpty());
    }
    {
        ScriptedHost host;
        host.password = "PW";
        // The comparison keeps case, so "PW" does not open a package locked with "pw".
        EXPECT_EQ(RunUnpack({locked, dir.path()}, host).outcome, RunOutcome::Refused);
        EXPECT_EQ(host.messages, QStringList({messages::kWrongPassword}));
        EXPECT_EQ(host.passwordPrompts, 1);
    }
    {
        ScriptedHost host;
        // Surrounding spaces are trimmed, so " pw " opens; progress runs from 0 to 6 out of the
        // stored count, and the progress display is hidden once.
        host.password = " pw ";
        const QString out = dir.filePath("out");
        EXPECT_EQ(RunUnpack({locked, out}, host).outcome, RunOutcome::Completed);
        EXPECT_EQ(FilesIn(out).size(), 6);
        EXPECT_EQ(host.progress.first(), qMakePair(0, 6));
        EXPECT_EQ(host.progress.last(), qMakePair(6, 6));
        EXPECT_EQ(host.hides, 1);
    }
}

// A stored count of 0 does not limit extraction: the one image is written, and the last progress
// report (1, 0) runs past the stored total.
TEST(UnpackRun, ZeroCountStillUnpacks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("z.orb");
    CreatePackage(path, kNoPasswordSentinel, 0);
    Gm({"convert", "-size", "8x8", "xc:red", dir.filePath("a.jpg")});
    AddImage(path, dir.filePath("a.jpg"));
    ScriptedHost host;
    EXPECT_EQ(RunUnpack({path, dir.filePath("out")}, host).outcome, RunOutcome::Completed);
    EXPECT_EQ(FilesIn(dir.filePath("out")), QStringList({"a.jpg"}));
    EXPECT_EQ(host.progress.last(), qMakePair(1, 0));
}

// The folder is the package path up to the first dot of its file name, so "holiday.2009.orb" gives
// "holiday".
TEST(UnpackRun, PreparesAFolderNamedUpToTheFirstDot) {
    QTemporaryDir dir;
    const QString package = dir.filePath("holiday.2009.orb");
    ScriptedHost host;
    EXPECT_EQ(PrepareUnpackFolder(package, host), dir.filePath("holiday"));
    EXPECT_TRUE(QFileInfo(dir.filePath("holiday")).isDir());
    EXPECT_TRUE(host.messages.isEmpty());
    // A folder that already exists is not reused, and a name without a dot gives no folder; each
    // failure posts the same message.
    EXPECT_EQ(PrepareUnpackFolder(package, host), std::nullopt);  // exists now
    EXPECT_EQ(PrepareUnpackFolder(dir.filePath("nodot"), host), std::nullopt);
    EXPECT_EQ(host.messages, QStringList({messages::kPrepareFolderFailed, messages::kPrepareFolderFailed}));
}

TEST(PackageCli, PackAndUnpack) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    MakeImageFolder(in);
    QByteArray out, err;
    // Exit codes seen here: 0 on success, 1 when a run fails, 2 for bad arguments.
    EXPECT_EQ(tolvane::test::RunCli({"pack", in, dir.filePath("p"), "--password", "k"}, &out, &err), 0)
        << err.constData();
    EXPECT_EQ(out, "Pack successfully.\n");
    // Locked and no terminal to ask on: a clear failure.
    EXPECT_EQ(tolvane::test::RunCli({"unpack", dir.filePath("p.orb"), dir.filePath("o")}, &out, &err), 1);
    EXPECT_TRUE(err.contains("--password")) << err.constData();
    EXPECT_EQ(
        tolvane::test::RunCli({"unpack", dir.filePath("p.orb"), dir.filePath("o"), "--password", "x"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("wrong password"));
    // The "--password=k" form is accepted as well as the separate-argument form.
    EXPECT_EQ(tolvane::test::RunCli({"unpack", dir.filePath("p.orb"), dir.filePath("o"), "--password=k"}, &out, &err),
              0);
    EXPECT_EQ(out, "UnPack successfully.\n");
    EXPECT_EQ(FilesIn(dir.filePath("o")).size(), 6);
    // On a terminal the password is asked for.
    QProcess terminal;
    // `script` runs the tool under a pseudo-terminal with its transcript sent to /dev/null and
    // passes on the child's exit code, so the prompt path is taken and answered from stdin.
    terminal.start("script",
                   {"-qec", QString("%1 unpack %2 %3").arg(TOLVANE_CLI_PATH, dir.filePath("p.orb"), dir.filePath("t")),
                    "/dev/null"});
    ASSERT_TRUE(terminal.waitForStarted());
    terminal.write("k\n");
    terminal.closeWriteChannel();
    ASSERT_TRUE(terminal.waitForFinished(60000));
    EXPECT_EQ(terminal.exitCode(), 0) << terminal.readAll().constData();
    EXPECT_EQ(FilesIn(dir.filePath("t")).size(), 6);
    // A missing source folder gives the same message as in the GUI checks, on stderr.
    EXPECT_EQ(tolvane::test::RunCli({"pack", dir.filePath("nope"), dir.filePath("q")}, &out, &err), 1);
    EXPECT_EQ(err, "The folder you enter does not exist.\n");
    // A pack without a target and an unknown option are usage errors.
    EXPECT_EQ(tolvane::test::RunCli({"pack", in}, &out, &err), 2);
    EXPECT_EQ(tolvane::test::RunCli({"unpack", "a", "b", "--bogus"}, &out, &err), 2);
}

// Elements that are not written are named (control characters escaped, never sent to the
// terminal) and counted after the success line.
TEST(PackageCli, UnpackNamesWhatItSkips) {
    QTemporaryDir dir;
    const QString package = dir.filePath("p.orb");
    CreatePackage(package, kNoPasswordSentinel, 3);
    Gm({"convert", "-size", "8x8", "xc:red", dir.filePath("ok.jpg")});
    // The file name contains an ESC control sequence; it is stored as an element but skipped as
    // not a plain file name.
    QFile::copy(dir.filePath("ok.jpg"), dir.filePath("a\x1b[2Jb.jpg"));
    WriteBytes(dir.filePath("notes.txt"), "text");
    for (const char* name : {"ok.jpg", "a\x1b[2Jb.jpg", "notes.txt"}) AddImage(package, dir.filePath(name));

    QByteArray out, err;
    EXPECT_EQ(tolvane::test::RunCli({"unpack", package, dir.filePath("o")}, &out, &err), 0) << err.constData();
    // The control character is printed as the text "\x1b", so the raw sequence never reaches the
    // terminal.
    EXPECT_EQ(out,
              "UnPack successfully.\n"
              "2 elements were skipped:\n"
              "\"notes.txt\": not a BMP or JPEG image\n"
              "\"a\\x1b[2Jb.jpg\": not a plain file name\n");
    EXPECT_EQ(FilesIn(dir.filePath("o")), QStringList({"ok.jpg"}));
}

// A pack killed at any moment leaves a package that opens and holds every image it had
// stored, byte for byte.
TEST(PackageCrash, KilledPacksLeaveReadablePackages) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QDir().mkdir(in);
    // Sixty 300×200 images make a pack last long enough to be killed part-way through.
    for (int i = 0; i < 60; ++i)
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(300, 200, i), in + QString("/img%1.jpg").arg(i));
    int opened = 0;
    // Growing delays until several kills have left a package: a slow start (a loaded machine,
    // a sanitizer build) only moves the moments later.
    for (int delay = 20; delay <= 20000 && opened < 5; delay = delay * 3 / 2) {
        const QString package = dir.filePath(QString("k%1.orb").arg(delay));
        QProcess process;
        process.start(QStringLiteral(TOLVANE_CLI_PATH), {"pack", in, package});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(delay);
        process.kill();
        process.waitForFinished();
        // A kill before the package was created leaves nothing to check.
        if (!QFile::exists(package)) continue;
        ++opened;
        const QString out = dir.filePath(QString("out%1").arg(delay));
        QDir().mkdir(out);
        ExtractResult result;
        // Extraction must not throw, whatever moment the kill came at.
        ASSERT_NO_THROW(result = ExtractImages(package, out)) << delay;
        const QStringList listing = OlefileListing(package);  // independent readers open it too
        // The trailing-data allowance lets 7-Zip accept bytes past the file's declared end.
        EXPECT_TRUE(SevenZipAccepts(package, /*allowTrailingData=*/true));
        // Every extracted image must equal its source and appear exactly once in the outside
        // listing.
        for (const QString& name : FilesIn(out)) {
            EXPECT_EQ(ReadBytes(out + "/" + name), ReadBytes(in + "/" + name)) << name.toStdString();
            EXPECT_EQ(listing.filter("LargeImage/" + name + " ").size(), 1);
        }
    }
    // At least one kill must have left a package, or the loop checked nothing.
    EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace tolvane::package::test
