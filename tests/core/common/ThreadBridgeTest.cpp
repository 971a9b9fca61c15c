// A job on a worker thread reaches its owner's thread only through the bridge: in order,
// questions answered there, and nothing at all once the owner has detached.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <thread>

#include "core/common/BackgroundJob.h"
#include "core/common/ThreadBridge.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;

template <class Condition>
bool SpinUntil(Condition done) {
    const QDeadlineTimer deadline(10s);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool OnOwnerThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

TEST(ThreadBridge, CallsRunOnTheOwnersThreadInOrderAndAnswersReachTheWorker) {
    ThreadBridge bridge;
    QStringList seen;  // the owner's thread only
    int offThread = 0;
    std::atomic<int> answer{0};
    std::atomic<bool> workerDone{false};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            bridge.post([&, i] {
                offThread += OnOwnerThread() ? 0 : 1;
                seen << QString::number(i);
            });
        answer = bridge.ask<int>(-1, [&] {
            seen << QStringLiteral("ask");
            return 7;
        });
        bridge.post([&] { seen << QStringLiteral("after"); });
        workerDone = true;
    });
    ASSERT_TRUE(SpinUntil([&] { return workerDone.load() && seen.size() == 52; }));
    worker.join();
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(seen.first(), "0");
    EXPECT_EQ(seen[49], "49");
    EXPECT_EQ(seen.mid(50), QStringList({"ask", "after"}));
    bridge.detach();
}

// Stop pressed while the question's dialog is open: the worker goes on at once with the
// cancelled answer; what the user clicks afterwards counts for nothing, and so do later
// questions.
TEST(ThreadBridge, ACancelWhileAQuestionIsOpenWinsOverTheLateAnswer) {
    ThreadBridge bridge;
    std::atomic<int> first{0}, second{0};
    std::atomic<bool> workerDone{false};
    bool dialogOpen = false;
    std::thread worker([&] {
        first = bridge.ask<int>(-1, [&] {
            dialogOpen = true;
            bridge.cancelQuestions();  // the Stop button, in the dialog's own event loop
            SpinUntil([&] { return workerDone.load(); });
            return 1;
        });
        second = bridge.ask<int>(-1, [] { return 2; });
        workerDone = true;
    });
    ASSERT_TRUE(SpinUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_TRUE(dialogOpen);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
    bridge.detach();
}

// The window closes: calls still queued are dropped, a question waiting to be shown is never
// shown and counts as cancelled, and the job may outlive the window and free the bridge.
TEST(ThreadBridge, DetachDropsQueuedCallsAndCancelsTheWaitingQuestion) {
    auto bridge = std::make_shared<ThreadBridge>();
    std::atomic<int> calls{0};
    std::atomic<int> answer{0};
    std::atomic<bool> queued{false};
    std::thread worker([&, shared = bridge]() mutable {
        shared->post([&] { ++calls; });
        queued = true;
        answer = shared->ask<int>(-1, [&] {
            ++calls;
            return 1;
        });
        shared->post([&] { ++calls; });
        shared.reset();  // possibly the last holder, on the worker's thread
    });
    while (!queued) std::this_thread::yield();
    bridge->detach();  // before the owner's thread ever looked at its events
    bridge.reset();
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(answer, -1);
}

// A window closed from inside one of the bridge's own calls (a question's dialog) detaches
// the bridge while that call is still on the stack.
TEST(ThreadBridge, DetachFromInsideACallEndsCleanly) {
    ThreadBridge bridge;
    int after = 0;
    bool ran = false;
    bridge.post([&] {
        ran = true;
        bridge.detach();
    });
    bridge.post([&] { ++after; });
    ASSERT_TRUE(SpinUntil([&] { return ran; }));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(after, 0);
}

// The job's end reaches the owner after every call the job made, and a second job cannot
// start while one is on.
TEST(BackgroundJob, FinishedComesAfterTheJobsCalls) {
    BackgroundJob job;
    QStringList seen;
    std::atomic<bool> release{false};
    ASSERT_TRUE(job.start(
        [&release, &seen](ThreadBridge& bridge) {
            while (!release) std::this_thread::yield();
            for (int i = 0; i < 20; ++i) bridge.post([&seen, i] { seen << QString::number(i); });
        },
        [&] { seen << QStringLiteral("finished"); }));
    EXPECT_TRUE(job.running());
    EXPECT_FALSE(job.start([](ThreadBridge&) {}));
    release = true;
    ASSERT_TRUE(SpinUntil([&] { return !job.running(); }));
    ASSERT_EQ(seen.size(), 21);
    EXPECT_EQ(seen.last(), "finished");
    EXPECT_EQ(seen[19], "19");
}

// A window may start its next job, or go away, from the end of the last one.
TEST(BackgroundJob, TheEndOfAJobMayStartTheNextOrDestroyTheJob) {
    auto job = std::make_unique<BackgroundJob>();
    int ends = 0;
    ASSERT_TRUE(job->start([](ThreadBridge&) {},
                           [&] {
                               ++ends;
                               EXPECT_TRUE(job->start([](ThreadBridge&) {},
                                                      [&] {
                                                          ++ends;
                                                          job.reset();
                                                      }));
                           }));
    ASSERT_TRUE(SpinUntil([&] { return job == nullptr; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ends, 2);
}

// Shut down while the job waits for an answer: the job ends on its own, and neither its
// calls nor its end reach the owner.
TEST(BackgroundJob, ShutdownDetachesAWaitingJob) {
    std::atomic<int> answer{0};
    int reached = 0;
    {
        BackgroundJob job;
        ASSERT_TRUE(job.start(
            [&answer, &reached](ThreadBridge& bridge) {
                answer = bridge.ask<int>(-1, [&reached] { return ++reached; });
                bridge.post([&reached] { ++reached; });
            },
            [&reached] { ++reached; }));
    }
    ASSERT_TRUE(BackgroundJob::WaitForDetachedJobs(10s));
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(reached, 0);
}

}  // namespace
}  // namespace tolvane
