// A window runs the engine on a worker thread: its host must still be called on the
// window's own thread, in order, with the questions answered there.

#include "ScriptedHost.h"
#include "core/batch/QueuedRunHost.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tolvane::batch {
namespace {

class ThreadCheckingHost : public test::ScriptedHost {
public:
    using ScriptedHost::ScriptedHost;
    std::atomic<int> offThreadCalls{0};
    void check() {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThreadCalls;
    }
    FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override {
        check();
        return ScriptedHost::askOutputFormat(row, source, label);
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
    bool ended = false;
};

TEST(QueuedRunHost, CallsArriveOnTheWindowsThreadInOrder) {
    QTemporaryDir dir;
    RunPlan plan;
    for (const char* name : {"a.tga", "b.png", "c.tga"}) {
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 8), dir.path() + "/" + name);
        plan.sources << dir.path() + "/" + name;
    }
    QDir(dir.path()).mkdir("out");
    plan.outputFolder = dir.path() + "/out";
    plan.policy = settings::OverwritePolicy::Overwrite;
    plan.jobs = 2;

    QObject window;
    ThreadCheckingHost host(dir.path());
    host.formatAnswers = {{true, ".bmp", false}, {true, ".png", false}};
    QueuedRunHost queued(&window, host);
    RunControl control;
    std::thread worker([&] { RunBatch(plan, control, queued); });
    while (!host.ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();

    EXPECT_EQ(host.offThreadCalls, 0);
    EXPECT_EQ(host.statuses, QStringList({"Done", "Done", "Done"}));
    EXPECT_EQ(tolvane::test::FilesIn(dir.path() + "/out"), QStringList({"a.bmp", "b.png", "c.png"}));
}

}  // namespace
}  // namespace tolvane::batch
