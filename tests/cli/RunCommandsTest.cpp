// tolvane-cli's run commands on real files: the lines on stdout, the summary, the exit
// status, the refusals before any file is touched, and Ctrl-C as Stop.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstring>

#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoDate.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::RunCli;
using tolvane::test::WriteBytes;

// Fixture: TemporaryHomeTest supplies `root_`; SetUp makes only root_/in, so root_/out exists only
// if the CLI or a test creates it, which the refusal test relies on.
class RunCommands : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override { QDir(root_).mkpath("in"); }
    QString in(const QString& name) const { return root_ + "/in/" + name; }
    // With no name this is the folder given to -o; with a name it is a path inside it, e.g.
    // out("b.png") is root_/out/b.png.
    QString out(const QString& name = QString()) const { return root_ + "/out" + (name.isEmpty() ? "" : "/" + name); }
    // The format follows the extension of `name`, and the seed is passed on so a later decode can
    // be compared with MakeTestPicture(32, 24, seed).
    void makePicture(const QString& name, int seed = 1) {
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(32, 24, seed), in(name));
    }
    // Runs the CLI; returns stdout's lines.
    QStringList run(const QStringList& arguments, int* status, QByteArray* err = nullptr) {
        QByteArray stdoutBytes;
        *status = RunCli(arguments, &stdoutBytes, err);
        // SkipEmptyParts drops the empty piece after the last newline, so a run that prints
        // nothing gives an empty list rather than one empty line.
        return QString::fromUtf8(stdoutBytes).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(RunCommands, DoneAndSkippedRows) {
    makePicture("a.png");
    makePicture("b.bmp", 2);
    int status = -1;
    // ".PNG" is given upper case with a dot and is still accepted; b.bmp's output becomes b.png.
    // Each row is status, source and output joined by tabs, and --quiet still prints the rows and
    // the summary.
    QStringList lines =
        run({"convert", "--format", ".PNG", "-o", out(), "--overwrite", "skip", "--quiet", in("a.png"), in("b.bmp")},
            &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines,
              QStringList({"Done\t" + in("a.png") + "\t" + out("a.png"), "Done\t" + in("b.bmp") + "\t" + out("b.png"),
                           "2 done, 0 skipped, 0 failed, 0 not reached"}));
    // An independent decoder must give back exactly the generated picture, so the conversion lost
    // nothing.
    EXPECT_EQ(tolvane::test::DecodeWithGm(out("b.png")), tolvane::test::MakeTestPicture(32, 24, 2));

    // a.png now exists in out(), so under the skip policy the row is Skipped with an empty output
    // field, and the exit status stays 0.
    lines = run({"convert", "--format", ".png", "-o", out(), "--overwrite", "skip", in("a.png")}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, QStringList({"Skipped\t" + in("a.png") + "\t", "0 done, 1 skipped, 0 failed, 0 not reached"}));
}

TEST_F(RunCommands, AFailedFileEndsTheRunOnlyWithStopOnError) {
    makePicture("a.png");
    WriteBytes(in("bad.png"), "garbage");
    makePicture("c.png", 3);
    int status = -1;
    QByteArray err;
    const QStringList files{in("a.png"), in("bad.png"), in("c.png")};
    // With --stop-on-error the failure of bad.png ends the run: c.png is listed as Ready and
    // counted as not reached, and the status is 1.
    QStringList lines =
        run(QStringList{"mirror", "--vertical", "-o", out(), "--overwrite", "overwrite", "--stop-on-error"} + files,
            &status, &err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines, QStringList({"Done\t" + in("a.png") + "\t" + out("a.png"), "Failed\t" + in("bad.png") + "\t",
                                  "Ready\t" + in("c.png") + "\t", "1 done, 0 skipped, 1 failed, 1 not reached"}));
    // The failure's reason goes to stderr and names the failing source.
    EXPECT_TRUE(err.contains(in("bad.png").toUtf8())) << err.toStdString();

    // Without --stop-on-error, and with two jobs, c.png is still done; one failure still gives
    // status 1, and no output appears for bad.png.
    lines = run(QStringList{"mirror", "-o", out(), "--overwrite", "overwrite", "--jobs", "2"} + files, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines.last(), "2 done, 0 skipped, 1 failed, 0 not reached");
    EXPECT_EQ(FilesIn(out()), QStringList({"a.png", "c.png"}));
}

TEST_F(RunCommands, RefusalsComeBeforeAnyFileIsTouched) {
    makePicture("scan.tga");
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // Each case must exit 2, print nothing on stdout, name its problem on stderr and leave out()
    // uncreated; `message` is both the text looked for and the label of a failed check.
    const Case cases[] = {
        // A format question with no terminal to ask on.
        {{"resize", "--percent", "50", "-o", out(), "--overwrite", "overwrite", in("scan.tga")}, "--default-format"},
        {{"convert", "--format", ".png", "-o", root_ + "/missing/deeper", "--overwrite", "overwrite", in("scan.tga")},
         "Please enter a correct output path."},
        {{"convert", "--format", ".png", "-o", out(), "--overwrite", "rename", "--rename-pattern", "x_%nme%",
          in("scan.tga")},
         "Please enter a correct new output name pattern."},
        {{"convert", "--format", ".psd", "-o", out(), in("scan.tga")}, "--format"},
        {{"convert", "--format", ".png", "--overwrite", "sometimes", "-o", out(), in("scan.tga")}, "--overwrite"},
    };
    for (const Case& c : cases) {
        int status = -1;
        QByteArray err;
        const QStringList lines = run(c.arguments, &status, &err);
        EXPECT_EQ(status, 2) << c.message;
        EXPECT_TRUE(lines.isEmpty()) << c.message;
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out())) << c.message;
    }
    // With a default format, or never-ask in the settings file, the same source runs.
    WriteBytes(root_ + "/options.ini", "[Default]\nNevershow=1\nDefaultExtname=.bmp\nOverwrite=1\nQuery=0\n");
    int status = -1;
    // Nevershow=1 with DefaultExtname=.bmp answers the format question from the settings file, so
    // scan.tga is written as scan.bmp.
    const QStringList lines =
        run({"process", "--rotate", "90", "--settings", root_ + "/options.ini", "-o", out(), in("scan.tga")}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines.first(), "Done\t" + in("scan.tga") + "\t" + out("scan.bmp"));
    // The 90 degree turn makes the 32 x 24 source 24 x 32.
    EXPECT_EQ(tolvane::test::DecodeWithGm(out("scan.bmp")).size(), QSize(24, 32));
}

// Ctrl-C, a job system's SIGTERM and a closing terminal's SIGHUP all act as Stop, and the
// exit status names the signal.
TEST_F(RunCommands, InterruptStopsBetweenFilesAndLeavesNoTemporary) {
    // At 1200 x 900 and 150% each file takes long enough that a run of 60 is still going when the
    // signal arrives.
    const QImage picture = tolvane::test::MakeTestPicture(1200, 900);
    imaging::SaveImageByExtension(picture, in("0.png"));
    QStringList arguments{"resize", "--percent", "150", "-o", out(), "--overwrite", "overwrite", "--jobs", "2"};
    for (int i = 0; i < 60; ++i) {
        // 0.png is written once and copied 59 times, giving sixty sources.
        if (i > 0) QFile::copy(in("0.png"), in(QString::number(i) + ".png"));
        arguments << in(QString::number(i) + ".png");
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        QDir(out()).removeRecursively();
        QProcess process;
        process.start(QStringLiteral(TOLVANE_CLI_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted());
        // stdin reaches end of file at once.
        process.closeWriteChannel();
        while (!process.canReadLine()) ASSERT_TRUE(process.waitForReadyRead(30000));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        // NormalExit means the CLI handles the signal and exits by itself. 128 + signal is 130 for
        // SIGINT, 143 for SIGTERM and 129 for SIGHUP.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 128 + signal);  // 130 for Ctrl-C, as the shell gives a killed program
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Each of the 60 sources still gets a row, plus the summary line.
        ASSERT_EQ(lines.size(), 61);
        int done = 0;
        while (lines[done].startsWith("Done\t")) ++done;
        // At least one file must be left, so the stop came before the end of the run.
        EXPECT_LT(done, 60);
        // Rows keep source order: the done rows come first and every later one is Ready, with no
        // Failed or Skipped rows.
        for (int i = done; i < 60; ++i) EXPECT_TRUE(lines[i].startsWith("Ready\t")) << lines[i].toStdString();
        EXPECT_EQ(lines.last(),
                  QStringLiteral("%1 done, 0 skipped, 0 failed, %2 not reached").arg(done).arg(60 - done));
        // The folder must hold exactly the done outputs; any temporary left behind by a stopped
        // write would raise the count.
        EXPECT_EQ(FilesIn(out()).size(), done)
            << FilesIn(out()).join(' ').toStdString();  // hidden temporaries count too
    }
}

// Eight workers write under the caller's umask; a replaced output keeps its own mode.
TEST_F(RunCommands, OutputModesFollowTheUmaskAndReplacedFilesKeepTheirs) {
    makePicture("0.png");
    QStringList arguments{"convert",     "--format",  ".bmp",   "-o", out(),
                          "--overwrite", "overwrite", "--jobs", "8",  "--quiet"};
    for (int i = 0; i < 48; ++i) {
        if (i > 0) QFile::copy(in("0.png"), in(QString::number(i) + ".png"));
        arguments << in(QString::number(i) + ".png");
    }
    QDir().mkpath(out());
    // A pre-existing 0.bmp with mode 0600 is replaced under the overwrite policy; its mode must
    // survive the replacement.
    WriteBytes(out("0.bmp"), "old");
    QFile::setPermissions(out("0.bmp"), QFile::ReadOwner | QFile::WriteOwner);  // 0600

    // umask 027 clears group write and all bits for others, so new outputs are expected at 0640.
    // The old mask is restored straight after the run because umask is process-wide.
    const mode_t saved = ::umask(027);
    int status = -1;
    const QStringList lines = run(arguments, &status);
    ::umask(saved);
    ASSERT_EQ(status, 0) << lines.join('\n').toStdString();
    const QStringList files = FilesIn(out());
    ASSERT_EQ(files.size(), 48) << files.join(' ').toStdString();
    for (const QString& name : files) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(out(name)).constData(), &info), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits of st_mode.
        EXPECT_EQ(info.st_mode & 07777, name == "0.bmp" ? 0600u : 0640u) << name.toStdString();
    }
}

TEST_F(RunCommands, EachOperationReachesItsFile) {
    makePicture("p.png");  // 32 x 24
    // An 8 x 4 watermark with seed 5, kept outside in/ so it is not a source.
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 4, 5), root_ + "/mark.bmp");
    struct Case {
        QStringList arguments;
        QSize size;
    };
    // Expected sizes from the 32 x 24 source: width 16 with kept ratio gives 16 x 12, as does 50%;
    // a 90 degree turn gives 24 x 32; 200% gives 64 x 48.
    const Case cases[] = {
        {{"resize", "--width", "16", "--keep-ratio"}, {16, 12}},
        {{"resize", "--percent", "50"}, {16, 12}},
        {{"rotate", "--angle", "90", "--anticlockwise"}, {24, 32}},
        {{"mirror", "--vertical"}, {32, 24}},
        {{"stamp", "--date", "2009-05-01", "--time", "10:30:00", "--color", "00FF00"}, {32, 24}},
        {{"watermark", "--file", root_ + "/mark.bmp", "--weight", "255", "--x", "1", "--y", "2"}, {32, 24}},
        {{"process", "--mirror", "horizontal", "--resize-percent", "200", "--convert", ".bmp"}, {64, 48}},
    };
    for (const Case& c : cases) {
        QDir(out()).removeRecursively();
        int status = -1;
        QByteArray err;
        const QStringList lines =
            run(c.arguments + QStringList{"-o", out(), "--overwrite", "overwrite", in("p.png")}, &status, &err);
        EXPECT_EQ(status, 0) << c.arguments.first().toStdString() << err.toStdString();
        ASSERT_EQ(lines.size(), 2) << c.arguments.first().toStdString();
        // The third tab-separated field is the written path, so the check needs no per-command
        // output name (process writes .bmp).
        const QString written = lines.first().section('\t', 2);
        const QImage result = tolvane::test::DecodeWithGm(written);
        EXPECT_EQ(result.size(), c.size) << c.arguments.first().toStdString();
        if (c.arguments.first() == "watermark") {  // weight 255 puts the watermark's pixels in place
            // At --x 1 --y 2 the watermark's top-left pixel lands at (1, 2).
            EXPECT_EQ(result.pixel(1, 2), tolvane::test::MakeTestPicture(8, 4, 5).pixel(0, 0));
        }
    }
}

// --stamp-from-exif reaches the stamp command and the process command's stamp step (where it
// turns the step on by itself): the photo's date is drawn, whatever --date says.
TEST_F(RunCommands, StampFromExifDrawsThePhotoDate) {
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(160, 30, 4), in("p.png"));
    // exiftool writes DateTimeOriginal into the PNG in place, the date the stamp is expected to
    // draw.
    ASSERT_EQ(tolvane::test::RunProgram("exiftool",
                                        {"-DateTimeOriginal=2011:02:03 16:05:06", "-overwrite_original", in("p.png")}),
              0);
    imaging::ops::DateStampParams drawn;
    drawn.date = imaging::StampDateText(QDate(2011, 2, 3));
    drawn.time = imaging::StampTimeText(QTime(16, 5, 6));
    const QImage read = imaging::LoadImageByExtension(in("p.png"));
    // The expected image is drawn by the library itself on the picture as read back after
    // exiftool, with the same date and time texts.
    const QImage expected = imaging::ops::DrawDateStamp(read, drawn);
    // The stamp command is also given --date 1999-01-01, which must lose to the photo's date. The
    // process command has no other stamp option, so --stamp-from-exif alone has to turn the step
    // on.
    for (const QStringList& command : {QStringList{"stamp", "--stamp-from-exif", "--date", "1999-01-01"},
                                       QStringList{"process", "--stamp-from-exif"}}) {
        SCOPED_TRACE(command.first().toStdString());
        QDir(out()).removeRecursively();
        int status = -1;
        QByteArray err;
        run(command + QStringList{"-o", out(), in("p.png")}, &status, &err);
        ASSERT_EQ(status, 0) << err.toStdString();
        const QImage written = imaging::LoadImageByExtension(out("p.png"));
        // Differing from the source shows something was drawn; the next check shows it was the
        // photo's date.
        EXPECT_NE(written, read);
        // Converting to the written image's pixel format compares pixels, not storage formats.
        EXPECT_EQ(written, expected.convertToFormat(written.format()));
    }
}

TEST_F(RunCommands, RenameNumbersTheFiles) {
    WriteBytes(in("x.jpg"), "x");
    WriteBytes(in("y.PNG"), "y");
    WriteBytes(in("Trip_2_2009.PNG"), "taken");
    int status = -1;
    const QStringList lines =
        run({"rename", "--pattern", "Trip_(*)_2009.(Extension)", in("x.jpg"), in("y.PNG")}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, QStringList({"Done\t" + in("x.jpg") + "\t" + in("Trip_1_2009.jpg"),
                                  "Skipped\t" + in("y.PNG") + "\t", "1 done, 1 skipped, 0 failed, 0 not reached"}));
    // Neither the file already holding the name nor the skipped source is changed.
    EXPECT_EQ(ReadBytes(in("Trip_2_2009.PNG")), "taken");
    EXPECT_EQ(ReadBytes(in("y.PNG")), "y");
}

}  // namespace
}  // namespace tolvane::cli
