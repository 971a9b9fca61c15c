// Pause, Resume and Stop at chosen rows: a Stop leaves the later rows "Ready", writes
// nothing further and leaves no temporary file behind, however far the workers had got.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "ScriptedHost.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/RunEngine.h"
#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using test::ScriptedHost;
using Clock = std::chrono::steady_clock;

// Builds a temporary folder holding the sources f00.png, f01.png and so on, each a copy of one
// 320x240 picture. The plan writes vertically mirrored copies into out/ with the Overwrite policy
// on 4 jobs. The folder lives as long as the fixture, so each test or loop pass starts empty.
struct Fixture {
    QTemporaryDir dir;
    RunPlan plan;

    explicit Fixture(int files) {
        QDir(dir.path()).mkpath("out");
        const QImage picture = tolvane::test::MakeTestPicture(320, 240);
        for (int i = 0; i < files; ++i) {
            // The row number is padded to two digits (row 3 gives f03.png), so FilesIn lists
            // outputs in row order and "f01.png" always means row 1.
            const QString path = dir.path() + QStringLiteral("/f%1.png").arg(i, 2, 10, QLatin1Char('0'));
            imaging::SaveImageByExtension(picture, path);
            plan.sources << path;
        }
        plan.outputFolder = dir.path() + "/out";
        plan.policy = settings::OverwritePolicy::Overwrite;
        plan.work = MirrorWork(imaging::ops::MirrorDirection::Vertical);
        // Four jobs let later rows be read while an earlier row is still being handled, which is
        // the situation that the stop and pause tests need.
        plan.jobs = 4;
    }
    QStringList outputs() const { return tolvane::test::FilesIn(dir.path() + "/out"); }
};

// The statuses a run stopped after `done` rows should show: Expected(5, 12) gives five "Done"
// followed by seven "Ready".
QStringList Expected(int done, int total) {
    QStringList statuses;
    for (int i = 0; i < total; ++i) statuses << (i < done ? "Done" : "Ready");
    return statuses;
}

// host.statuses holds only the rows the engine reported, so rows that were never reached are
// filled in as "Ready" to line up with Expected; five reported statuses become twelve.
QStringList Padded(QStringList statuses, int total) {
    while (statuses.size() < total) statuses << "Ready";
    return statuses;
}

TEST(EngineControl, StopAfterAChosenRowWritesNothingFurtherAndLeavesNoTemporary) {
    // Stopping at row 0 stops at the very first row; stopping at row 4 stops mid-list while the
    // other jobs may already hold later rows. With 4: five rows are Done, 11 - 4 = 7 are not
    // reached, and five files are written.
    for (int stopAfter : {0, 4}) {
        Fixture fixture(12);
        RunControl control;
        ScriptedHost host(fixture.dir.path());
        // The stop is pressed from inside the row report, so it lands exactly after that row. Any
        // later row a worker had already begun must then leave neither an output nor a temporary
        // file in out/.
        host.onRowHandled = [&](int row) {
            if (row == stopAfter) control.stop();
        };
        const RunSummary summary = RunBatch(fixture.plan, control, host);
        EXPECT_EQ(Padded(host.statuses, 12), Expected(stopAfter + 1, 12));
        EXPECT_EQ(summary.end, RunEnd::Stopped);
        EXPECT_EQ(summary.notReached, 11 - stopAfter);
        EXPECT_EQ(fixture.outputs().size(), stopAfter + 1) << fixture.outputs().join(' ').toStdString();
        EXPECT_EQ(control.state(), rsStopped);
    }
}

// A stop pressed before RunBatch must not be cleared by the run's start, yet the same control must
// serve a later run.
TEST(EngineControl, AStopBeforeTheRunBeginsIsKeptAndAnEndedControlRunsAgain) {
    Fixture fixture(3);
    RunControl control;
    control.stop();  // e.g. the window closed before the worker started
    ScriptedHost host(fixture.dir.path());
    // The pending stop is kept, so no row runs: all 3 rows are counted as not reached and out/
    // stays empty.
    RunSummary summary = RunBatch(fixture.plan, control, host);
    EXPECT_EQ(summary.end, RunEnd::Stopped);
    EXPECT_EQ(summary.notReached, 3);
    EXPECT_TRUE(fixture.outputs().isEmpty());

    ScriptedHost again(fixture.dir.path());
    summary = RunBatch(fixture.plan, control, again);  // the same control, for a new run
    // The second run on the same control writes all three files, so the stopped state from the
    // first run does not carry over.
    EXPECT_EQ(summary.done, 3);
}

TEST(EngineControl, PauseHoldsTheNextRowUntilResume) {
    Fixture fixture(6);
    RunControl control;
    ScriptedHost host(fixture.dir.path());
    // The resumer thread writes this and the test thread reads it, so it holds a raw steady_clock
    // tick count in an atomic.
    std::atomic<long long> resumedAt{0};
    // Set inside the row report for row 3, then compared after the run against the moment of
    // resume.
    Clock::time_point row3At;
    std::thread resumer;
    host.onRowHandled = [&](int row) {
        if (row == 2) {
            // Pausing during row 2's report must hold row 3 until the resumer toggles the control
            // back.
            control.togglePause();
            EXPECT_EQ(control.state(), rsPaused);
            // Captures locals by reference. It is joined after RunBatch returns, which keeps the
            // captured variables alive for as long as the thread runs.
            resumer = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                resumedAt = Clock::now().time_since_epoch().count();
                control.togglePause();
            });
        }
        if (row == 3) row3At = Clock::now();
    };
    const RunSummary summary = RunBatch(fixture.plan, control, host);
    resumer.join();
    EXPECT_EQ(summary.done, 6);
    // Row 3 must be reported no earlier than the resume, whatever the other jobs had already read
    // ahead.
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
            // The pause comes first and the stop arrives 200 ms later, so the stop reaches a
            // paused run. The run must then end without writing row 2.
            control.pause();
            stopper = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                control.stop();
            });
        }
    };
    RunBatch(fixture.plan, control, host);
    stopper.join();
    // Only rows 0 and 1 are Done; the other six count as "Ready" and exactly two outputs exist.
    EXPECT_EQ(Padded(host.statuses, 8), Expected(2, 8));
    EXPECT_EQ(fixture.outputs().size(), 2);
}

TEST(EngineControl, APauseClickAfterTheEndDoesNotReviveTheRun) {
    RunControl control;
    // endRun leaves the control stopped, and a late pause toggle must not move it out of that
    // state. Only beginRun makes togglePause work again, first to rsPaused and then back to
    // rsRunning.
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
    // Row 1 fails and no row after it is reported, so row 2 is neither written nor marked.
    EXPECT_EQ(host.statuses, QStringList({"Done", "Failed"}));
    EXPECT_EQ(summary.end, RunEnd::Failed);
    ASSERT_EQ(host.messages.size(), 1);
    // The single error message names the output that could not be written, not just the source.
    EXPECT_TRUE(host.messages[0].contains("f01.png")) << host.messages[0].toStdString();
    EXPECT_EQ(fixture.outputs(), QStringList({"f00.png"}));
}

TEST(EngineControl, AStopOrPauseJustBeforeAFormatQuestionIsKept) {
    // `press` is a pointer to a RunControl member function, so one loop can try both stop and
    // pause before a format question begins.
    struct Case {
        void (RunControl::*press)();
        RunState after;
    };
    const Case cases[] = {{&RunControl::stop, rsStopped}, {&RunControl::pause, rsPaused}};
    for (const Case& c : cases) {
        RunControl control;
        (control.*c.press)();
        // beginQuery returns false when a stop or pause was already pressed, and the state stays
        // as pressed instead of becoming rsWaitingForQuery.
        EXPECT_FALSE(control.beginQuery());
        EXPECT_EQ(control.state(), c.after);
    }
    RunControl control;
    // On a control with nothing pressed, beginQuery succeeds and the control waits for the answer.
    EXPECT_TRUE(control.beginQuery());
    EXPECT_EQ(control.state(), rsWaitingForQuery);
}

// Faults outside the files themselves: whatever a task or the host throws, the process lives,
// the run gets its end, and only a file's own fault marks its row "Failed".
class ThrowingHost : public ScriptedHost {
public:
    using ScriptedHost::ScriptedHost;
    // Optional hooks, called after the base class has recorded the event, so the record already
    // holds the event when a hook throws.
    std::function<void()> onProgress;
    std::function<void()> onFormatQuestion;
    void progressChanged(int finished, int percent) override {
        ScriptedHost::progressChanged(finished, percent);
        if (onProgress) onProgress();
    }
    // Gets the scripted answer first and only then runs the hook, so a throwing hook fails after
    // the question has been answered.
    FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override {
        const FormatAnswer answer = ScriptedHost::askOutputFormat(row, source, label);
        if (onFormatQuestion) onFormatQuestion();
        return answer;
    }
};

TEST(EngineFaults, AnythingThrownByAFilesWorkFailsThatFileOnly) {
    Fixture fixture(3);
    // Replaces row 1's source with a 7x7 picture, the only image that the work below can tell
    // apart by its width.
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(7, 7), fixture.plan.sources[1]);
    fixture.plan.keepGoing = true;
    fixture.plan.work = [](QImage& image) {
        if (image.width() == 7) throw 42;  // not even a std::exception
    };
    RunControl control;
    ScriptedHost host(fixture.dir.path());
    const RunSummary summary = RunBatch(fixture.plan, control, host);
    // keepGoing is set, so row 2 still runs after row 1's failure.
    EXPECT_EQ(host.statuses, QStringList({"Done", "Failed", "Done"}));
    ASSERT_EQ(host.messages.size(), 1);
    // The message for the thrown int still begins with the failing source's path.
    EXPECT_TRUE(host.messages[0].startsWith(fixture.plan.sources[1])) << host.messages[0].toStdString();
    EXPECT_EQ(summary.failed, 1);
}

TEST(EngineFaults, AHostReportThatThrowsStillEndsTheRun) {
    Fixture fixture(6);
    RunControl control;
    ThrowingHost host(fixture.dir.path());
    // The first progress report throws, and it comes after row 0 has been written.
    host.onProgress = [] { throw std::runtime_error("display gone"); };
    EXPECT_THROW(RunBatch(fixture.plan, control, host), std::runtime_error);
    // The last event reads done/skipped/failed/not reached as 1/0/0/5. Row 0, whose report threw,
    // still counts as done, and no file is blamed.
    EXPECT_EQ(host.events.last(), QStringLiteral("end %1 1/0/0/5").arg(int(RunEnd::Failed)));
    // The control is left stopped even though RunBatch ended by throwing.
    EXPECT_TRUE(control.stopped());
    EXPECT_EQ(fixture.outputs(), QStringList({"f00.png"}));  // no temporary left behind
}

// The format answer cannot be stored (the settings file is read-only): the run ends with
// that error, and no image is blamed for it.
TEST(EngineFaults, AQuestionThatCannotBeStoredEndsTheRunWithItsError) {
    Fixture fixture(3);
    // Each source is renamed to .psd, which makes the host's format question the path that every
    // row takes.
    for (QString& source : fixture.plan.sources) {
        const QString renamed = QString(source).replace(".png", ".psd");
        QFile::rename(source, renamed);
        source = renamed;
    }
    RunControl control;
    ThrowingHost host(fixture.dir.path());
    // One scripted answer that accepts ".png".
    host.formatAnswers = {{true, ".png", false}};
    // The hook throws after the answer is given, as storing that answer would.
    host.onFormatQuestion = [] { throw FileError("/home/u/Option.ini", "cannot be written"); };
    const RunSummary summary = RunBatch(fixture.plan, control, host);
    EXPECT_EQ(summary.end, RunEnd::Failed);
    // The failure is not charged to any row: no row is Failed, no status is shown, and the
    // "failed" event carries row -1.
    EXPECT_EQ(summary.failed, 0);
    EXPECT_TRUE(host.statuses.isEmpty());
    EXPECT_EQ(host.messages, QStringList({"/home/u/Option.ini: cannot be written"}));
    EXPECT_TRUE(host.events.contains("failed -1"));
}

// Big images on many jobs: reading ahead waits for memory instead of holding a window's
// worth of decoded images, and the files come out the same.
TEST(EngineMemory, DecodedImagesInFlightStayWithinTheBudget) {
    Fixture fixture(12);
    // The bytes of one decoded image: 320 * 240 * 4 = 307200.
    const qint64 image = QImage(320, 240, QImage::Format_ARGB32).sizeInBytes();
    struct Case {
        qint64 budget;
        qint64 mostHeld;
    };
    // Each case gives the budget and the most decoded bytes the run may report holding at once.
    const Case cases[] = {
        {image, 2 * image},  // one ahead of the next file to finish at most
        {3 * image, 4 * image},
        {1, 2 * image},  // smaller than any image: still finishes, one at a time
    };
    for (const Case& c : cases) {
        // Clears and recreates out/, so each budget runs without outputs from the previous case.
        QDir(fixture.plan.outputFolder).removeRecursively();
        QDir().mkpath(fixture.plan.outputFolder);
        // Six jobs could read far more than the budget allows, so only the budget limits what is
        // held.
        fixture.plan.jobs = 6;
        fixture.plan.memoryBudget = c.budget;
        RunControl control;
        ScriptedHost host(fixture.dir.path());
        const RunSummary summary = RunBatch(fixture.plan, control, host);
        EXPECT_EQ(summary.done, 12) << c.budget;
        // A peak above zero shows that the images were counted at all, so the upper bound below
        // does not pass on nothing.
        EXPECT_GT(summary.peakImageBytes, 0);
        EXPECT_LE(summary.peakImageBytes, c.mostHeld) << c.budget;
        EXPECT_EQ(fixture.outputs().size(), 12);
    }
}

}  // namespace
}  // namespace tolvane::batch
