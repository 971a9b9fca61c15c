// AtomicFile on a real folder: the modes of new and replaced files while many threads write
// (and the umask they leave), what a killed writer leaves behind, and placing without
// replacing. Each case runs with unnamed temporaries and with named ones.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <thread>
#include <vector>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "support/TestFiles.h"

namespace tolvane {
namespace {

using test::FilesIn;
using test::ReadBytes;
using test::WriteBytes;

mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// Runs the body once with unnamed temporaries and once with named ones.
class AtomicFileTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        AtomicFile::allowUnnamedTemporaries(GetParam());
    }
    void TearDown() override { AtomicFile::allowUnnamedTemporaries(true); }
    QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir_;
};

TEST_P(AtomicFileTest, ModesUnderParallelWritersAndTheUmaskAfter) {
    const mode_t savedMask = ::umask(027);
    // Files that exist before the run keep their modes when replaced.
    const std::vector<mode_t> kept{0600, 0644, 0755, 0444};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        WriteBytes(path(QStringLiteral("old%1").arg(i)), "old");
        ::chmod(QFile::encodeName(path(QStringLiteral("old%1").arg(i))).constData(), kept[i]);
    }
    constexpr int kThreads = 8;
    constexpr int kFilesPerThread = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFilesPerThread; ++i)
                WriteFileAtomically(path(QStringLiteral("new%1-%2").arg(t).arg(i)), "new", 3);
            for (std::size_t i = t; i < kept.size(); i += kThreads)
                WriteFileAtomically(path(QStringLiteral("old%1").arg(i)), "replaced", 8);
        });
    for (std::thread& thread : threads) thread.join();
    const mode_t maskAfter = ::umask(savedMask);

    EXPECT_EQ(maskAfter, mode_t(027));
    int wrongModes = 0;
    for (const QString& name : FilesIn(dir_.path()))
        if (name.startsWith(QLatin1String("new")) && ModeOf(path(name)) != 0640) ++wrongModes;
    EXPECT_EQ(wrongModes, 0);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(ModeOf(path(QStringLiteral("old%1").arg(i))), kept[i]) << i;
        EXPECT_EQ(ReadBytes(path(QStringLiteral("old%1").arg(i))), "replaced");
    }
    EXPECT_EQ(FilesIn(dir_.path()).size(), kThreads * kFilesPerThread + kept.size());  // no temporary left
}

// Forks a child that runs `body` and ends with its status (1 when body throws).
template <typename Body>
pid_t ForkRunning(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return child;
}

int WaitFor(pid_t child) {
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// A writer killed before its commit leaves nothing once another process writes into the
// folder; the temporary of a process that still runs, and names of other forms, stay.
TEST_P(AtomicFileTest, AKilledWriterLeavesNothingBehind) {
    WriteBytes(path(QStringLiteral(".tolvane-tmp-foreign")), "not ours");
    const pid_t killed = ForkRunning([&] {
        AtomicFile file(path(QStringLiteral("killed.bin")));
        const QByteArray block(1 << 20, 'x');
        file.write(block.constData(), std::size_t(block.size()));
        std::fflush(file.stream());
        ::raise(SIGKILL);
    });
    ASSERT_EQ(WaitFor(killed), -SIGKILL);

    int ready[2], proceed[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(proceed), 0);
    const pid_t live = ForkRunning([&] {
        AtomicFile file(path(QStringLiteral("live.bin")));
        file.write("live", 4);
        char c = 0;
        if (::write(ready[1], &c, 1) != 1 || ::read(proceed[0], &c, 1) != 1) throw 0;
        file.commit();
    });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    WriteFileAtomically(path(QStringLiteral("next.bin")), "next", 4);  // the next run
    ASSERT_EQ(::write(proceed[1], &c, 1), 1);
    EXPECT_EQ(WaitFor(live), 0);
    for (int fd : {ready[0], ready[1], proceed[0], proceed[1]}) ::close(fd);

    EXPECT_EQ(FilesIn(dir_.path()), QStringList({".tolvane-tmp-foreign", "live.bin", "next.bin"}));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("live.bin"))), "live");
}

TEST_P(AtomicFileTest, PlacingWithoutReplacing) {
    WriteBytes(path(QStringLiteral("taken")), "first");
    AtomicFile blocked(path(QStringLiteral("taken")));
    blocked.write("second", 6);
    EXPECT_FALSE(blocked.commitWithoutReplacing());
    // The temporary stays for another name in its folder, and only there.
    EXPECT_THROW(blocked.retarget(QStringLiteral("/elsewhere/taken")), FileError);
    blocked.retarget(path(QStringLiteral("second")));
    EXPECT_TRUE(blocked.commitWithoutReplacing());

    AtomicFile free(path(QStringLiteral("free")));
    free.write("third", 5);
    EXPECT_TRUE(free.commitWithoutReplacing());

    EXPECT_EQ(ReadBytes(path(QStringLiteral("taken"))), "first");
    EXPECT_EQ(ReadBytes(path(QStringLiteral("second"))), "second");
    EXPECT_EQ(ReadBytes(path(QStringLiteral("free"))), "third");
    EXPECT_EQ(FilesIn(dir_.path()), QStringList({"free", "second", "taken"}));
}

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

}  // namespace
}  // namespace tolvane
