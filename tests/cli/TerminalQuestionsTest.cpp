// The run's questions on a terminal: the overwrite question answered for all or none, and the
// format question asked once per kind of source.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <utility>
#include <vector>

#include "core/imaging/ImageFiles.h"
#include "core/imaging/OutputFormats.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::FilesIn;

struct Reply {
    QByteArray prompt;  // text of the question waited for
    QByteArray answer;  // typed when it shows
};

struct Session {
    int status = -1;
    QByteArray out;       // stdout, a pipe
    QByteArray terminal;  // what the terminal showed
    int unanswered = 0;   // replies whose question never came
};

// Runs the CLI with stdin and stderr on a pseudo-terminal and stdout on a pipe; each reply is
// typed when its question shows, in order.
Session RunOnTerminal(const QStringList& arguments, std::vector<Reply> replies) {
    Session session;
    int master = -1;
    int slave = -1;
    int pipeFds[2];
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || ::pipe(pipeFds) != 0) return session;
    std::vector<QByteArray> owned{QByteArrayLiteral(TOLVANE_CLI_PATH)};
    for (const QString& argument : arguments) owned.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(slave, STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    ::close(pipeFds[1]);
    pollfd fds[2] = {{pipeFds[0], POLLIN, 0}, {master, POLLIN, 0}};
    QByteArray* sinks[2] = {&session.out, &session.terminal};
    size_t next = 0;
    qsizetype seen = 0;  // the terminal's text before this was matched already
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, 60000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, got);
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (next < replies.size()) {
            const qsizetype at = session.terminal.indexOf(replies[next].prompt, seen);
            if (at >= 0) {
                seen = at + replies[next].prompt.size();
                const QByteArray line = replies[next].answer + "\n";
                if (::write(master, line.constData(), static_cast<size_t>(line.size())) < 0) break;
                ++next;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    session.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    session.unanswered = static_cast<int>(replies.size() - next);
    return session;
}

class TerminalQuestions : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override {
        QDir(root_).mkpath("in");
        QDir(root_).mkpath("out");
    }
    QString in(const QString& name) const { return root_ + "/in/" + name; }
    QString out(const QString& name) const { return root_ + "/out/" + name; }
    void makePicture(const QString& path, int seed) {
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 6, seed), path);
    }
};

// Three outputs exist: one answer covers them all, whichever way it goes.
TEST_F(TerminalQuestions, AllAndNoneAnswerEveryLaterFile) {
    const QStringList names{"a.png", "b.png", "c.png"};
    struct Case {
        const char* answer;
        const char* summary;
        int seedInOut;  // what the outputs hold afterwards
    };
    const Case cases[] = {{"a", "3 done, 0 skipped, 0 failed, 0 not reached", 1},
                          {"N", "0 done, 3 skipped, 0 failed, 0 not reached", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QStringList arguments{"convert", "--format", "png", "-o", root_ + "/out", "--overwrite", "ask", "--quiet"};
        for (const QString& name : names) {
            makePicture(in(name), 1);
            makePicture(out(name), 9);
            arguments << in(name);
        }
        const Session session = RunOnTerminal(arguments, {{"Do you want to overwrite it?", c.answer}});
        EXPECT_EQ(session.status, 0) << session.terminal.toStdString();
        EXPECT_EQ(session.unanswered, 0);
        EXPECT_EQ(session.terminal.count("Do you want to overwrite it?"), 1) << session.terminal.toStdString();
        EXPECT_TRUE(session.out.endsWith(QByteArray(c.summary) + "\n")) << session.out.toStdString();
        for (const QString& name : names)
            EXPECT_EQ(tolvane::test::DecodeWithGm(out(name)), tolvane::test::MakeTestPicture(8, 6, c.seedInOut));
    }
}

// Two sources of a kind that cannot be written are asked about once; another kind is asked
// about again.
TEST_F(TerminalQuestions, TheFormatIsAskedOncePerSourceExtension) {
    makePicture(in("a.tga"), 1);
    makePicture(in("b.tga"), 2);
    makePicture(in("c.vda"), 3);
    const Session session = RunOnTerminal(
        {"mirror", "--horizontal", "-o", root_ + "/out", "--quiet", in("a.tga"), in("b.tga"), in("c.vda")},
        {{"Output Format [", "1"},
         {"Never show this again.", "n"},
         {"Output Format [", "1"},
         {"Never show this again.", "n"}});
    EXPECT_EQ(session.status, 0) << session.terminal.toStdString();
    EXPECT_EQ(session.unanswered, 0) << session.terminal.toStdString();
    EXPECT_EQ(session.terminal.count("Output Format ["), 2) << session.terminal.toStdString();
    EXPECT_EQ(FilesIn(root_ + "/out").size(), 3);
}

// The list offers the later formats too, numbered on after the original ones.
TEST_F(TerminalQuestions, TheFormatListOffersTheLaterFormats) {
    makePicture(in("a.tga"), 1);
    const imaging::OutputFormat later = imaging::AddedOutputFormatTable().front();
    const int number = static_cast<int>(imaging::OutputFormatTable().size()) + 1;
    const Session session =
        RunOnTerminal({"mirror", "--horizontal", "-o", root_ + "/out", "--quiet", in("a.tga")},
                      {{"Output Format [", QByteArray::number(number)}, {"Never show this again.", "n"}});
    EXPECT_EQ(session.status, 0) << session.terminal.toStdString();
    EXPECT_TRUE(session.terminal.contains(QStringLiteral("%1  %2").arg(number).arg(later.label).toUtf8()))
        << session.terminal.toStdString();
    EXPECT_EQ(FilesIn(root_ + "/out"), QStringList{"a" + QString::fromLatin1(later.extension)});
}

}  // namespace
}  // namespace tolvane::cli
