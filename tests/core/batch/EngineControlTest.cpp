// Pause, Resume and Stop at chosen rows: a Stop leaves the later rows "Ready", writes
// nothing further and leaves no temporary file behind, however far the workers had got.

#include "ScriptedHost.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/RunEngine.h"
#include "core/common/AtomicFile.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tolvane::batch {
namespace {

using test::ScriptedHost;
using Clock = std::chrono::steady_clock;

struct Fixture {
    QTemporaryDir dir;
    RunPlan plan;

    explicit Fixture(int files) {
        QDir(dir.path()).mkpath("out");
        const QImage picture = tolvane::test::MakeTestPicture(320, 240);
        for (int i = 0; i < files; ++i) {
            const QString path = dir.path() + QStringLiteral("/f%1.png").arg(i, 2, 10, QLatin1Char('0'));
            imaging::SaveImageByExtension(picture, path);
            plan.sources << path;
        }
        plan.outputFolder = dir.path() + "/out";
        plan.policy = settings::OverwritePolicy::Overwrite;
        plan.work = MirrorWork(imaging::ops::MirrorDirection::Vertical);
        plan.jobs = 4;
    }
    QStringList outputs() const { return tolvane::test::FilesIn(dir.path() + "/out"); }
};

QStringList Expected(int done, int total) {
    QStringList statuses;
    for (int i = 0; i < total; ++i)
        statuses << (i < done ? "Done" : "Ready");
    return statuses;
}

QStringList Padded(QStringList statuses, int total) {
    while (statuses.size() < total)
        statuses << "Ready";
    return statuses;
}

TEST(EngineControl, StopAfterAChosenRowWritesNothingFurtherAndLeavesNoTemporary) {
    for (int stopAfter : {0, 4}) {
        Fixture fixture(12);
        RunControl control;
        ScriptedHost host(fixture.dir.path());
        host.onRowHandled = [&](int row) {
            if (row == stopAfter)
                control.stop();
        };
        const RunSummary summary = RunBatch(fixture.plan, control, host);
        EXPECT_EQ(Padded(host.statuses, 12), Expected(stopAfter + 1, 12));
        EXPECT_EQ(summary.end, RunEnd::Stopped);
        EXPECT_EQ(summary.notReached, 11 - stopAfter);
        EXPECT_EQ(fixture.outputs().size(), stopAfter + 1) << fixture.outputs().join(' ').toStdString();
        EXPECT_EQ(control.state(), rsStopped);
    }
}

TEST(EngineControl, PauseHoldsTheNextRowUntilResume) {
    Fixture fixture(6);
    RunControl control;
    ScriptedHost host(fixture.dir.path());
    std::atomic<long long> resumedAt{0};
    Clock::time_point row3At;
    std::thread resumer;
    host.onRowHandled = [&](int row) {
        if (row == 2) {
            control.togglePause();
            EXPECT_EQ(control.state(), rsPaused);
            resumer = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                resumedAt = Clock::now().time_since_epoch().count();
                control.togglePause();
            });
        }
        if (row == 3)
            row3At = Clock::now();
    };
    const RunSummary summary = RunBatch(fixture.plan, control, host);
    resumer.join();
    EXPECT_EQ(summary.done, 6);
    EXPECT_GE(row3At.time_since_epoch().count(), resumedAt.load());
    EXPECT_EQ(fixture.outputs().size(), 6);
}

TEST(EngineControl, StopWhilePausedEndsWithoutAnotherFile) {
    Fixture fixture(8);
    RunControl control;
    ScriptedHost host(fixture.dir.path());
    std::thread stopper;
    host.onRowHandled = [&](int row) {
        if (row == 1) {
            control.pause();
            stopper = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                control.stop();
            });
        }
    };
    RunBatch(fixture.plan, control, host);
    stopper.join();
    EXPECT_EQ(Padded(host.statuses, 8), Expected(2, 8));
    EXPECT_EQ(fixture.outputs().size(), 2);
}

TEST(EngineControl, APauseClickAfterTheEndDoesNotReviveTheRun) {
    RunControl control;
    control.endRun();
    control.togglePause();
    EXPECT_EQ(control.state(), rsStopped);
    control.beginRun();
    EXPECT_EQ(control.togglePause(), rsPaused);
    EXPECT_EQ(control.togglePause(), rsRunning);
}

TEST(EngineControl, AWriteErrorEndsTheRunAtThatFileAndNamesIt) {
    Fixture fixture(3);
    // A folder where the second output should go: it cannot be replaced by a file.
    QDir(fixture.plan.outputFolder).mkpath("f01.png");
    RunControl control;
    ScriptedHost host(fixture.dir.path());
    const RunSummary summary = RunBatch(fixture.plan, control, host);
    EXPECT_EQ(host.statuses, QStringList({"Done", "Failed"}));
    EXPECT_EQ(summary.end, RunEnd::Failed);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains("f01.png")) << host.messages[0].toStdString();
    EXPECT_EQ(fixture.outputs(), QStringList({"f00.png"}));
}

}  // namespace
}  // namespace tolvane::batch
