// A window runs the engine on a worker thread: its host is called on the window's own
// thread, in order, and closing the window or pressing Stop while a question is open ends
// the run without the window's thread ever waiting for the worker.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <optional>

#include "ScriptedHost.h"
#include "core/batch/QueuedRunHost.h"
#include "core/batch/RunController.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using namespace std::chrono_literals;

class ThreadCheckingHost : public test::ScriptedHost {
public:
    using ScriptedHost::ScriptedHost;
    std::atomic<int> offThreadCalls{0};
    std::atomic<int> calls{0};
    std::function<void()> duringOverwriteQuestion;  // e.g. the window pressing Stop meanwhile
    bool ended = false;

    void check() {
        ++calls;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offThreadCalls;
    }
    FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override {
        check();
        return ScriptedHost::askOutputFormat(row, source, label);
    }
    OverwriteAnswer askOverwrite(int row, const QString& path) override {
        check();
        const OverwriteAnswer answer = ScriptedHost::askOverwrite(row, path);
        if (duringOverwriteQuestion) duringOverwriteQuestion();
        return answer;
    }
    void rowHandled(int row, RowStatus status, const QString& output) override {
        check();
        ScriptedHost::rowHandled(row, status, output);
    }
    void runEnded(const RunSummary& summary) override {
        check();
        ScriptedHost::runEnded(summary);
        ended = true;
    }
};

// Pumps the window's events until `done`, for at most a few seconds.
template <class Condition>
bool SpinUntil(Condition done) {
    const QDeadlineTimer deadline(10s);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class RunOnWorker : public ::testing::Test {
protected:
    void SetUp() override {
        // Two extensions that are no output format (.vst is a Targa one), so two format questions.
        for (const char* name : {"a.tga", "b.png", "c.vst"}) {
            imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 8), dir.path() + "/" + name);
            plan.sources << dir.path() + "/" + name;
        }
        QDir(dir.path()).mkdir("out");
        plan.outputFolder = dir.path() + "/out";
        plan.jobs = 2;
    }
    RunController::Run runOf(RunPlan runPlan) {
        return [runPlan](RunControl& control, RunHost& host) { RunBatch(runPlan, control, host); };
    }

    QTemporaryDir dir;
    RunPlan plan;
};

TEST_F(RunOnWorker, CallsArriveOnTheWindowsThreadInOrder) {
    plan.policy = settings::OverwritePolicy::Overwrite;
    ThreadCheckingHost host(dir.path());
    host.formatAnswers = {{true, ".bmp", false}, {true, ".png", false}};
    RunController runner(host);
    bool finished = false;
    ASSERT_TRUE(runner.start(runOf(plan), [&] { finished = true; }));
    EXPECT_FALSE(runner.start(runOf(plan)));  // one run at a time
    ASSERT_TRUE(SpinUntil([&] { return finished; }));

    EXPECT_TRUE(host.ended);  // every host call arrived before the finished callback
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(host.offThreadCalls, 0);
    EXPECT_EQ(host.statuses, QStringList({"Done", "Done", "Done"}));
    EXPECT_EQ(tolvane::test::FilesIn(dir.path() + "/out"), QStringList({"a.bmp", "b.png", "c.png"}));
}

// Overwrite questions come up for every file: "out" holds all three outputs already.
TEST_F(RunOnWorker, StopWhileAQuestionIsOpenAnswersItCancel) {
    plan.policy = settings::OverwritePolicy::Query;
    plan.fixedExtension = ".png";
    for (const char* name : {"a.png", "b.png", "c.png"}) tolvane::test::WriteBytes(dir.path() + "/out/" + name, "old");
    ThreadCheckingHost host(dir.path());
    host.overwriteAnswers = {OverwriteAnswer::Yes};  // what the user clicks, too late
    RunController runner(host);
    std::atomic<bool> workerDone{false};
    host.duringOverwriteQuestion = [&] {
        runner.requestStop();
        // The dialog's own event loop keeps running; the worker goes on without the answer.
        SpinUntil([&] { return workerDone.load(); });
    };
    bool finished = false;
    RunController::Run run = [runPlan = plan, &workerDone](RunControl& control, RunHost& queued) {
        RunBatch(runPlan, control, queued);
        workerDone = true;
    };
    ASSERT_TRUE(runner.start(run, [&] { finished = true; }));
    ASSERT_TRUE(SpinUntil([&] { return finished; }));

    EXPECT_TRUE(workerDone);
    EXPECT_EQ(tolvane::test::ReadBytes(dir.path() + "/out/a.png"), "old");  // the late Yes wrote nothing
    EXPECT_EQ(host.events.filter("ask").size(), 1);
    EXPECT_EQ(host.events.last(), QStringLiteral("end %1 0/0/0/3").arg(int(RunEnd::Stopped)));
}

// The window goes away while the worker waits for an answer that was never shown: the
// question counts as Cancel, the run ends on its own, and nothing reaches the old host.
TEST_F(RunOnWorker, ClosingTheWindowDuringAQuestionEndsTheRunWithoutWaiting) {
    plan.policy = settings::OverwritePolicy::Query;
    plan.fixedExtension = ".png";
    tolvane::test::WriteBytes(dir.path() + "/out/a.png", "old");
    ThreadCheckingHost host(dir.path());
    std::atomic<bool> ended{false};
    std::optional<RunEnd> how;
    {
        RunController runner(host);
        RunController::Run run = [runPlan = plan, &ended, &how](RunControl& control, RunHost& queued) {
            how = RunBatch(runPlan, control, queued).end;
            ended = true;
        };
        ASSERT_TRUE(runner.start(run));
        // The window, busy elsewhere, closes without handling its events; by then the
        // question usually sits in its queue (if not, the Stop is seen first: same end).
        QThread::msleep(200);
    }
    ASSERT_TRUE(RunController::WaitForDetachedRuns(10s));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_EQ(how, RunEnd::Stopped);
    EXPECT_EQ(host.calls, 0);
    EXPECT_EQ(tolvane::test::ReadBytes(dir.path() + "/out/a.png"), "old");
}

// A run made on the window's own thread asks directly instead of waiting for itself.
TEST(QueuedRunHost, AsksDirectlyOnTheWindowsThreadAndNotAtAllOnceDetached) {
    test::ScriptedHost host(QString{});
    host.overwriteAnswers = {OverwriteAnswer::No, OverwriteAnswer::No};
    ThreadBridge bridge;  // owned by this thread, the window's
    QueuedRunHost queued(bridge, host);
    EXPECT_EQ(queued.askOverwrite(0, "x"), OverwriteAnswer::No);
    bridge.detach();
    EXPECT_EQ(queued.askOverwrite(1, "y"), OverwriteAnswer::Cancel);
    queued.rowHandled(1, RowStatus::Done, "y");
    QCoreApplication::processEvents();
    EXPECT_EQ(host.events, QStringList({"ask overwrite 0 x"}));
}

}  // namespace
}  // namespace tolvane::batch
