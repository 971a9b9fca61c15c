// What keeps the user's files whole around a run: two runs into one folder never write over
// each other's outputs, a pattern never reaches into another folder, and an output is on the
// storage device before it gets its name.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::RunCli;
using tolvane::test::RunProgram;
using tolvane::test::Snapshot;
using tolvane::test::WriteBytes;

class SafeRuns : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());  // journals and Trash of this test alone
        QDir(root_).mkpath("in");
    }
    QString in(const QString& name) const { return root_ + "/in/" + name; }
    QString out(const QString& name = QString()) const { return root_ + "/out" + (name.isEmpty() ? "" : "/" + name); }
    void makePicture(const QString& path, int width, int seed = 1) {
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(width, width * 3 / 4, seed), path);
    }

    QTemporaryDir data_;
};

// Two runs with the rename policy into one folder whose names are taken: they decide on the
// same collision names at about the same time, yet every output of each is there.
TEST_F(SafeRuns, TwoRenamingRunsIntoOneFolderLoseNoOutput) {
    const QStringList names{"p1", "p2", "p3", "p4"};
    for (int i = 0; i < names.size(); ++i) makePicture(in(names[i] + ".png"), 640, i + 1);
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < 20; ++round) {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        for (const QString& name : names) WriteBytes(out(name + ".bmp"), "taken");
        QStringList arguments{"convert", "--format", ".bmp", "-o", out(), "--overwrite", "rename", "--quiet"};
        for (const QString& name : names) arguments << in(name + ".png");
        QProcess first, second;
        first.start(QStringLiteral(TOLVANE_CLI_PATH), arguments);
        second.start(QStringLiteral(TOLVANE_CLI_PATH), arguments);
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        QStringList done;
        for (QProcess* run : {&first, &second})
            for (const QString& line : QString::fromUtf8(run->readAllStandardOutput()).split('\n'))
                if (line.startsWith("Done\t")) done << line.section('\t', 2);
        ASSERT_EQ(done.size(), 2 * names.size()) << "round " << round;
        EXPECT_EQ(QSet<QString>(done.begin(), done.end()).size(), done.size()) << done.join(' ').toStdString();
        for (const QString& output : done)
            EXPECT_EQ(imaging::LoadImageByExtension(output).width(), 640) << output.toStdString();
        EXPECT_EQ(FilesIn(out()).size(), 3 * names.size()) << "round " << round;
        for (const QString& name : names) EXPECT_EQ(ReadBytes(out(name + ".bmp")), "taken");
        if (testing::Test::HasFailure()) break;
        ASSERT_LT(clock.elapsed(), 120000) << "the rounds take too long";
    }
}

// A collision pattern from the settings file and a rename pattern that would reach into
// another folder are refused as bad usage; nothing is written or moved.
TEST_F(SafeRuns, PatternsThatNameAnotherFolderAreRefused) {
    QDir(root_).mkpath("a/b/out");
    makePicture(in("x.png"), 16);
    WriteBytes(root_ + "/a/b/out/x.png", "taken");
    WriteBytes(root_ + "/Option.ini", "[Default]\nAutoRename=../../escaped_%Name%\n");
    const auto before = Snapshot(root_);
    QByteArray err;
    EXPECT_EQ(RunCli({"convert", "--format", ".png", "-o", root_ + "/a/b/out", "--overwrite", "rename", in("x.png")},
                     nullptr, &err),
              2);
    EXPECT_TRUE(err.contains("../../escaped_%Name%")) << err.toStdString();
    EXPECT_EQ(RunCli({"rename", "--pattern", "../../moved(*)", in("x.png")}, nullptr, &err), 2);
    EXPECT_TRUE(err.contains("names another folder")) << err.toStdString();
    EXPECT_EQ(Snapshot(root_), before);
}

// The output's bytes are synced by a worker before the in-order step gives it its name, and
// its folder after that.
TEST_F(SafeRuns, OutputsReachTheDiskBeforeTheirName) {
    if (RunProgram("strace", {"-o", "/dev/null", "true"}) != 0) GTEST_SKIP() << "strace cannot trace here";
    makePicture(in("a.png"), 16);
    QDir().mkpath(out());
    const QString trace = root_ + "/trace.txt";
    // A sanitizer build's leak check cannot work under a tracer; the trace is what counts here.
    const QString sanitizerOptions = qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0";
    ASSERT_EQ(RunProgram("strace", {"-f", "-y", "-o", trace, "-e", "trace=fsync,fdatasync,rename,renameat2,linkat,link",
                                    "-E", "ASAN_OPTIONS=" + sanitizerOptions, TOLVANE_CLI_PATH, "convert", "--format",
                                    ".bmp", "-o", out(), "--quiet", in("a.png")}),
              0);
    const QStringList lines = QString::fromUtf8(ReadBytes(trace)).split('\n');
    const auto tid = [](const QString& line) { return line.section(' ', 0, 0); };
    qsizetype synced = -1, placed = -1, folder = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (synced < 0 && line.contains("fdatasync(") && line.contains(out())) synced = i;
        if (placed < 0 && (line.contains("rename") || line.contains("link")) &&
            line.contains("\"" + out("a.bmp") + "\""))
            placed = i;
        if (placed >= 0 && folder < 0 && line.contains("fsync(") && line.contains("<" + out() + ">")) folder = i;
    }
    ASSERT_GE(synced, 0) << lines.join('\n').toStdString();
    ASSERT_GT(placed, synced) << lines.join('\n').toStdString();
    EXPECT_NE(tid(lines[synced]), tid(lines[placed])) << "synced by the in-order step";
    EXPECT_GT(folder, placed) << lines.join('\n').toStdString();
}

}  // namespace
}  // namespace tolvane::cli
