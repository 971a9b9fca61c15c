// Task lists from folder trees and path lists: -r with its masks, --files-from (lines, or
// NUL-separated), --keep-tree, and one list per run however it was given.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::RunCli;
using tolvane::test::WriteBytes;

class FolderTreeRuns : public tolvane::test::TemporaryHomeTest {
protected:
    QString path(const QString& relative) const { return root_ + "/" + relative; }
    void makePicture(const QString& relative, int seed = 1) {
        QDir(root_).mkpath(QFileInfo(path(relative)).path().mid(root_.size() + 1));
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 6, seed), path(relative));
    }
    // A tree of three levels whose files share one name, with what -r must leave out.
    void makeTree() {
        makePicture("in/a.png", 1);
        makePicture("in/x/a.png", 2);
        makePicture("in/x/y/a.png", 3);
        makePicture("in/x/b.bmp", 4);
        WriteBytes(path("in/x/notes.txt"), "not a picture");
        makePicture("in/.hidden/a.png", 5);
    }
    // Runs the CLI in `root_` with `input` on stdin; returns stdout's lines.
    QStringList run(const QStringList& arguments, int* status, const QByteArray& input = {},
                    QByteArray* err = nullptr) {
        QProcess process;
        process.setWorkingDirectory(root_);
        process.start(QStringLiteral(TOLVANE_CLI_PATH), arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        if (err) *err = process.readAllStandardError();
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // The OUTPUT column of each row, the summary left out.
    static QStringList outputs(const QStringList& lines) {
        QStringList result;
        for (const QString& line : lines)
            if (line.count('\t') == 2) result << line.section('\t', 2);
        return result;
    }
};

TEST_F(FolderTreeRuns, KeepTreeReproducesTheTreeAndFlatModeRenamesCollisions) {
    makeTree();
    const QStringList base{"convert", "--format", "png", "-r", path("in"), "--overwrite", "rename", "--quiet"};
    struct Case {
        const char* name;
        QStringList extra;
        QStringList expected;
    };
    const Case cases[] = {
        {"tree", {"-o", path("tree"), "--keep-tree"}, {"a.png", "x/a.png", "x/b.png", "x/y/a.png"}},
        {"flat", {"-o", path("flat")}, {"a.png", "a_New.png", "b.png", "a_New_New.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        const QStringList forecast = run(base + c.extra + QStringList{"--dry-run"}, &status);
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(QFileInfo::exists(path(c.name))) << "a dry run makes no folder";
        const QStringList lines = run(base + c.extra, &status);
        EXPECT_EQ(status, 0);
        const QString out = path(c.name) + "/";
        QStringList expected;
        for (const QString& name : c.expected) expected << out + name;
        EXPECT_EQ(outputs(lines), expected);
        EXPECT_EQ(outputs(forecast), expected) << "the dry run tells what the run does";
        EXPECT_EQ(lines.last(), "4 done, 0 skipped, 0 failed, 0 not reached");
    }
    // Each source went where its rows say: the deepest a.png is seed 3.
    EXPECT_EQ(tolvane::test::DecodeWithGm(path("tree/x/y/a.png")), tolvane::test::MakeTestPicture(8, 6, 3));
    EXPECT_EQ(tolvane::test::DecodeWithGm(path("flat/a_New_New.png")), tolvane::test::MakeTestPicture(8, 6, 3));
}

TEST_F(FolderTreeRuns, MasksChooseTheFilesOfATree) {
    makeTree();
    struct Case {
        QStringList masks;
        QStringList expected;  // the sources, below in/
    };
    const Case cases[] = {
        {{}, {"a.png", "x/a.png", "x/b.bmp", "x/y/a.png"}},
        {{"--include", "*.BMP"}, {"x/b.bmp"}},
        {{"--include", "*.bmp,*.txt"}, {"x/b.bmp", "x/notes.txt"}},
        {{"--exclude", "a.*"}, {"x/b.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.masks.join(' ').toStdString());
        int status = -1;
        const QStringList lines =
            run(QStringList{"convert", "--format", "png", "-r", "in", "-o", "out", "--dry-run"} + c.masks, &status);
        EXPECT_EQ(status, 0);
        QStringList sources;
        for (const QString& line : lines.mid(0, lines.size() - 1)) sources << line.section('\t', 1, 1).mid(3);
        EXPECT_EQ(sources, c.expected);
    }
}

TEST_F(FolderTreeRuns, AFolderWithoutRecursiveOrAMissingInputIsRefusedFirst) {
    makeTree();
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // No output folder is configured and the given one is missing too: the input is the
    // mistake reported.
    const Case cases[] = {
        {{"convert", "--format", "png", "-o", "missing/deeper", "in"}, "give -r"},
        {{"convert", "--format", "png", "-o", "missing/deeper", "in/nope.png"}, "no such file: in/nope.png"},
        {{"convert", "--format", "png", "-o", "out", "-0", "in/a.png"}, "--files-from"},
        {{"convert", "--format", "png", "-o", "out", "--files-from", "list-not-there"}, "list-not-there"},
    };
    for (const Case& c : cases) {
        int status = -1;
        QByteArray err;
        const QStringList lines = run(c.arguments, &status, {}, &err);
        EXPECT_EQ(status, 2) << c.message;
        EXPECT_TRUE(lines.isEmpty()) << c.message;
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("out")));
}

// Names with spaces, a newline, and bytes that are not UTF-8 come through a list unchanged;
// relative paths keep their folders with --keep-tree.
TEST_F(FolderTreeRuns, FilesFromStandardInput) {
    makePicture("in/with space.png", 1);
    makePicture("in/sub/line\nbreak.png", 2);
    makePicture("in/latin.png", 3);
    const QByteArray latin = "in/caf\xe9.png";
    ASSERT_EQ(
        ::rename((root_ + "/in/latin.png").toLocal8Bit().constData(), (root_.toLocal8Bit() + "/" + latin).constData()),
        0);
    static const char kListed[] = "in/with space.png\0in/sub/line\nbreak.png\0";
    const QByteArray list = QByteArray(kListed, sizeof kListed - 1) + latin + '\0';
    int status = -1;
    QByteArray err;
    QStringList lines =
        run({"convert", "--format", "bmp", "--files-from", "-", "-0", "-o", "out", "--keep-tree"}, &status, list, &err);
    EXPECT_EQ(status, 0) << err.toStdString();
    EXPECT_EQ(lines.last(), "3 done, 0 skipped, 0 failed, 0 not reached");
    EXPECT_EQ(tolvane::test::DecodeWithGm(path("out/in/sub/line\nbreak.bmp")), tolvane::test::MakeTestPicture(8, 6, 2));
    EXPECT_TRUE(QFileInfo::exists(path("out/in/with space.bmp")));
    const QByteArray written = root_.toLocal8Bit() + "/out/in/caf\xe9.bmp";
    EXPECT_EQ(::access(written.constData(), F_OK), 0);
    // QTemporaryDir cannot remove names that are not UTF-8.
    ::unlink(written.constData());
    ::unlink((root_.toLocal8Bit() + "/" + latin).constData());

    // One a line: a name with a space stays whole.
    lines = run({"convert", "--format", "bmp", "--files-from", "-", "-o", "lines"}, &status, "in/with space.png\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(FilesIn(path("lines")), QStringList({"with space.bmp"}));
}

// Numbering belongs to the run: a list given partly as arguments, partly as a folder and
// partly as a list file (which follows the command line's files) is numbered 1..N without a
// gap or a restart.
TEST_F(FolderTreeRuns, RenameNumbersTheWholeListWhateverWayItCame) {
    constexpr int kFiles = 1000;
    QDir(root_).mkpath("first");
    QDir(root_).mkpath("listed");
    QDir(root_).mkpath("tree/deeper");
    QStringList arguments{"rename", "--pattern", "Photo(*).(Extension)", "--quiet"};
    QByteArray list;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (i < 100) {
            WriteBytes(path("first/" + name), "x");
            arguments << "first/" + name;
        } else if (i < 400) {
            WriteBytes(path("tree/deeper/" + name), "x");
        } else {
            WriteBytes(path("listed/" + name), "x");
            list += "listed/" + name.toUtf8() + "\n";
        }
    }
    WriteBytes(path("list.txt"), list);
    arguments << "-r"
              << "tree"
              << "--include"
              << "*.jpg"
              << "--files-from"
              << "list.txt";
    int status = -1;
    const QStringList lines = run(arguments, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), kFiles + 1);
    EXPECT_EQ(lines.last(), "1000 done, 0 skipped, 0 failed, 0 not reached");
    EXPECT_TRUE(QFileInfo::exists(path("first/Photo1.jpg")));
    EXPECT_TRUE(QFileInfo::exists(path("first/Photo100.jpg")));
    EXPECT_TRUE(QFileInfo::exists(path("tree/deeper/Photo101.jpg")));
    EXPECT_TRUE(QFileInfo::exists(path("tree/deeper/Photo400.jpg")));
    EXPECT_TRUE(QFileInfo::exists(path("listed/Photo401.jpg")));
    EXPECT_TRUE(QFileInfo::exists(path("listed/Photo1000.jpg")));
    EXPECT_EQ(FilesIn(path("listed")).size(), 600);
}

}  // namespace
}  // namespace tolvane::cli
