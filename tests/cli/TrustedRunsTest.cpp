// What lets a user trust a run before and while it goes: the dry run, refusing without a
// terminal only a run that would ask, verified outputs, JSON lines and the progress line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::RunCli;
using tolvane::test::Snapshot;
using tolvane::test::WriteBytes;

// Runs the CLI with stdin on /dev/null, stdout on a pipe and stderr on a pseudo-terminal;
// returns the exit status.
int RunWithStderrOnTerminal(const QStringList& arguments, QByteArray* out, QByteArray* terminal) {
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    std::vector<QByteArray> owned{QByteArrayLiteral(TOLVANE_CLI_PATH)};
    for (const QString& argument : arguments) owned.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    ::close(pipeFds[1]);
    pollfd fds[2] = {{pipeFds[0], POLLIN, 0}, {master, POLLIN, 0}};
    QByteArray* sinks[2] = {out, terminal};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, 60000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, got);
            } else {  // end of the pipe, or EIO once the terminal's last writer is gone
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TrustedRuns : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());  // journals and Trash of this test alone
        QDir(root_).mkpath("in");
        QDir(root_).mkpath("out");
    }
    QString in(const QString& name) const { return root_ + "/in/" + name; }
    QString out(const QString& name = QString()) const { return root_ + "/out" + (name.isEmpty() ? "" : "/" + name); }
    void makePicture(const QString& path, int seed = 1) {
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(16, 12, seed), path);
    }
    QStringList run(const QStringList& arguments, int* status, QByteArray* err = nullptr) {
        QByteArray bytes;
        *status = RunCli(arguments, &bytes, err);
        return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir data_;
};

// The dry run says what the run then does, and touches nothing: not the output folder, not
// a missing one it would create.
TEST_F(TrustedRuns, TheDryRunForetellsTheRunAndTouchesNothing) {
    makePicture(in("a.png"));
    makePicture(in("b.bmp"), 2);
    makePicture(in("c.tga"), 3);
    makePicture(out("a.png"), 4);
    const auto before = Snapshot(root_);
    const QStringList arguments{"mirror", "--vertical", "-o",        out(),       "--overwrite",
                                "rename", in("a.png"),  in("b.bmp"), in("b.bmp"), in("c.tga")};
    int status = -1;
    QByteArray err;
    QStringList lines = run(QStringList{"mirror", "--dry-run"} + arguments.mid(1), &status, &err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, QStringList({"Would-rename\t" + in("a.png") + "\t" + out("a_New.png"),
                                  "Would-write\t" + in("b.bmp") + "\t" + out("b.bmp"),
                                  "Would-rename\t" + in("b.bmp") + "\t" + out("b_New.bmp"),
                                  "Would-ask-format\t" + in("c.tga") + "\t",
                                  "1 to write, 0 to overwrite, 2 to rename, 0 to skip, 1 to ask"}));
    EXPECT_TRUE(err.contains("its output name is also written by " + in("b.bmp").toUtf8())) << err.toStdString();
    lines = run({"convert", "--dry-run", "--format", ".png", "-o", root_ + "/new", in("a.png")}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines.first(), "Would-write\t" + in("a.png") + "\t" + root_ + "/new/a.png");
    EXPECT_EQ(Snapshot(root_), before);
    EXPECT_FALSE(QFileInfo::exists(root_ + "/new"));

    lines = run(QStringList{"mirror"} + arguments.mid(1, arguments.size() - 2), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines.mid(0, 3), QStringList({"Done\t" + in("a.png") + "\t" + out("a_New.png"),
                                            "Done\t" + in("b.bmp") + "\t" + out("b.bmp"),
                                            "Done\t" + in("b.bmp") + "\t" + out("b_New.bmp")}));
}

// rename --dry-run prints each file's new name and renames nothing; the run then does what it
// said, and its JSON lines carry the same.
TEST_F(TrustedRuns, RenameDryRunNamesTheNewNamesAndRenamesNothing) {
    makePicture(in("a.png"));
    makePicture(in("b.png"), 2);
    makePicture(in("Shot2.png"), 3);  // b's new name, not in the list
    const auto before = Snapshot(root_);
    const QStringList arguments{"rename", "--pattern", "Shot(*).(Extension)", in("a.png"), in("b.png")};
    int status = -1;
    QStringList lines = run(arguments + QStringList{"--dry-run"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, QStringList({"Would-rename\t" + in("a.png") + "\t" + in("Shot1.png"),
                                  "Would-skip\t" + in("b.png") + "\t" + in("Shot2.png"),
                                  "0 to write, 0 to overwrite, 1 to rename, 1 to skip, 0 to ask"}));
    lines = run(arguments + QStringList{"--dry-run", "--json"}, &status);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0].toUtf8()).object().value("status").toString(), "Would-rename");
    EXPECT_EQ(Snapshot(root_), before);

    lines = run(arguments, &status);
    EXPECT_EQ(lines.mid(0, 2),
              QStringList({"Done\t" + in("a.png") + "\t" + in("Shot1.png"), "Skipped\t" + in("b.png") + "\t"}));
}

// Without a terminal, a run with nothing to ask goes ahead whatever the policy; one that
// would ask is refused before any file is written, naming each row that would ask.
TEST_F(TrustedRuns, WithoutATerminalOnlyARunThatWouldAskIsRefused) {
    makePicture(in("a.bmp"));
    makePicture(in("b.bmp"), 2);
    makePicture(in("c.bmp"), 3);
    makePicture(in("d.tga"), 4);
    int status = -1;
    QStringList lines =
        run({"convert", "--format", ".png", "-o", out(), "--overwrite", "ask", in("a.bmp"), in("b.bmp")}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines.last(), "2 done, 0 skipped, 0 failed, 0 not reached");

    makePicture(in("a.png"), 5);  // its output is out/a.png, written just now
    const auto before = Snapshot(root_);
    QByteArray err;
    lines = run({"resize", "--percent", "50", "-o", out(), "--overwrite", "ask", in("c.bmp"), in("a.png"), in("d.tga")},
                &status, &err);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(err.contains("would ask about 2 file(s)")) << err.toStdString();
    EXPECT_TRUE(err.contains(in("a.png").toUtf8() + ": its output " + out("a.png").toUtf8() + " exists"))
        << err.toStdString();
    EXPECT_TRUE(err.contains(in("d.tga").toUtf8() + ": \".tga\" is not an available output format"))
        << err.toStdString();
    EXPECT_FALSE(err.contains(in("c.bmp").toUtf8())) << err.toStdString();
    EXPECT_EQ(Snapshot(root_), before);
}

// --verify reads each output back; --json gives one object per line, a failed row with its
// reason, and a summary object.
TEST_F(TrustedRuns, VerifiedRunWithJsonLines) {
    makePicture(in("a.png"));
    WriteBytes(in("bad.png"), "not a picture");
    makePicture(in("c.png"), 3);
    int status = -1;
    const QStringList lines = run({"rotate", "--angle", "90", "--verify", "--json", "--keep-going", "-o", out(),
                                   "--overwrite", "overwrite", in("a.png"), in("bad.png"), in("c.png")},
                                  &status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(lines.size(), 4);
    QList<QJsonObject> objects;
    for (const QString& line : lines) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        ASSERT_TRUE(document.isObject()) << line.toStdString();
        objects << document.object();
    }
    EXPECT_EQ(objects[0]["status"].toString(), "Done");
    EXPECT_EQ(objects[0]["output"].toString(), out("a.png"));
    EXPECT_EQ(objects[1]["status"].toString(), "Failed");
    EXPECT_EQ(objects[1]["row"].toInt(), 1);
    EXPECT_TRUE(objects[1]["error"].toString().startsWith(in("bad.png")));
    EXPECT_EQ(objects[2]["source"].toString(), in("c.png"));
    EXPECT_EQ(objects[3]["summary"].toObject()["done"].toInt(), 2);
    EXPECT_EQ(objects[3]["summary"].toObject()["failed"].toInt(), 1);
    EXPECT_EQ(tolvane::test::DecodeWithGm(out("c.png")).size(), QSize(12, 16));
}

// On a terminal, stderr carries a progress line with the count, the rate and the time left,
// redrawn at most ten times a second; stdout never does. On a pipe, and with --quiet, there
// is none.
TEST_F(TrustedRuns, TheProgressLineIsForTerminalsOnly) {
    QStringList arguments{"convert", "--format", ".bmp", "-o", out(), "--overwrite", "overwrite", "--jobs", "1"};
    makePicture(in("0.png"));
    for (int i = 0; i < 300; ++i) {
        if (i > 0) QFile::copy(in("0.png"), in(QString::number(i) + ".png"));
        arguments << in(QString::number(i) + ".png");
    }
    QByteArray stdoutBytes;
    QByteArray terminal;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunWithStderrOnTerminal(arguments, &stdoutBytes, &terminal), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(terminal.contains("images/s")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("left ")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("300/300 100%")) << terminal.toStdString();
    const qsizetype redraws = terminal.count("% ");
    EXPECT_LE(redraws, qsizetype(seconds * 10) + 2) << redraws << " redraws in " << seconds << " s";
    EXPECT_FALSE(stdoutBytes.contains('\r'));
    EXPECT_FALSE(stdoutBytes.contains("images/s"));
    EXPECT_EQ(stdoutBytes.count('\n'), 301);

    terminal.clear();
    stdoutBytes.clear();
    EXPECT_EQ(RunWithStderrOnTerminal(arguments + QStringList{"--quiet"}, &stdoutBytes, &terminal), 0);
    EXPECT_FALSE(terminal.contains("images/s")) << terminal.toStdString();

    QByteArray err;
    EXPECT_EQ(RunCli(arguments, &stdoutBytes, &err), 0);
    EXPECT_FALSE(err.contains("images/s")) << err.toStdString();
    EXPECT_FALSE(err.contains('\r'));
}

// A run with --trash and a rename run, taken back one after the other by undo: the folder is
// as it was, byte for byte; then there is nothing left to undo.
TEST_F(TrustedRuns, UndoTakesRunsBack) {
    makePicture(in("a.bmp"));
    makePicture(in("b.bmp"), 2);
    makePicture(out("a.png"), 3);
    const auto before = Snapshot(root_);
    int status = -1;
    run({"convert", "--format", ".png", "--trash", "--overwrite", "overwrite", "-o", out(), in("a.bmp"), in("b.bmp")},
        &status);
    ASSERT_EQ(status, 0);
    run({"rename", "--pattern", "Shot(*).(Extension)", in("a.bmp")}, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(FilesIn(root_ + "/in"), QStringList({"Shot1.bmp", "b.bmp"}));

    QStringList lines = run({"undo"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, QStringList({"Renamed-back\t" + in("Shot1.bmp") + "\t" + in("a.bmp")}));
    lines = run({"undo"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, QStringList({"Removed\t" + out("b.png") + "\t", "Restored\t" + out("a.png") + "\t"}));
    EXPECT_EQ(Snapshot(root_), before);
    QByteArray err;
    run({"undo"}, &status, &err);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(err.contains("there is no run to undo")) << err.toStdString();
}

}  // namespace
}  // namespace tolvane::cli
