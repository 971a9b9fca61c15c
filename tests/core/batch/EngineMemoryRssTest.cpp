// The memory budget measured where it matters, in the resident memory of a process running
// a batch: a read is admitted by what its header says it will take at its peak (the decoded
// image and the copy the operations make), not by the size of the images seen before.

#include <gtest/gtest.h>
#include <malloc.h>

#include <QDir>
#include <QTemporaryDir>

#include "ScriptedHost.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/ImageFiles.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

TEST(EngineMemoryRss, ReadsAheadStayWithinTheBudgetAtTheirPeak) {
    if (tolvane::test::kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory hides the figure";
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("out");
    RunPlan plan;
    // 24-bit pictures of 18 MB decoded, worked on in 32 bits (24 MB more while the work
    // runs): each read peaks at 42 MB, though the image it leaves is 24 MB.
    const QImage picture = tolvane::test::MakeTestPicture(3000, 2000);
    constexpr qint64 kMiB = qint64(1) << 20;
    imaging::SaveImageByExtension(picture, dir.filePath("a.png"));
    const QByteArray png = tolvane::test::ReadBytes(dir.filePath("a.png"));
    for (int i = 0; i < 10; ++i) {
        plan.sources << dir.filePath(QStringLiteral("f%1.png").arg(i));
        tolvane::test::WriteBytes(plan.sources.last(), png);
    }
    plan.outputFolder = dir.filePath("out");
    plan.fixedExtension = QStringLiteral(".pnm");
    plan.policy = settings::OverwritePolicy::Overwrite;
    plan.work = [](QImage& image) { image = image.convertToFormat(QImage::Format_RGB32); };
    plan.jobs = 6;
    plan.memoryBudget = 120 * kMiB;

    const tolvane::test::ChildResult idle = tolvane::test::RunForked([] { return 0; });
    const tolvane::test::ChildResult run = tolvane::test::RunForked([&] {
        // Every frame mapped and unmapped on its own, so the figure is what is held, not what
        // the allocator keeps for later.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        RunControl control;
        batch::test::ScriptedHost host(dir.path());
        return RunBatch(plan, control, host).done == 10 ? 0 : 1;
    });
    ASSERT_TRUE(idle.exitedWith(0));
    ASSERT_TRUE(run.exitedWith(0));
    EXPECT_EQ(tolvane::test::FilesIn(dir.filePath("out")).size(), 10);
    // The budget, and a tenth more for the encoders' rows and the file buffers. Admitting
    // reads by the 24 MB their images end at, six reads in flight came to 170 MB.
    const long extraKiB = run.peakKiB - idle.peakKiB;
    EXPECT_LT(extraKiB, 132 * 1024) << "peak " << run.peakKiB << " KiB against " << idle.peakKiB;
}

// Checking a write reads a second copy of the image back: it is counted while the file is
// held, so that checked runs keep to the same budget.
TEST(EngineMemoryRss, ACheckedWriteCountsItsReadBackCopy) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("out");
    RunPlan plan;
    plan.sources << dir.filePath("a.png");
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(320, 240), plan.sources.last());
    plan.outputFolder = dir.filePath("out");
    plan.policy = settings::OverwritePolicy::Overwrite;
    plan.work = [](QImage& image) { image = image.convertToFormat(QImage::Format_RGB32); };
    const qint64 image = QImage(320, 240, QImage::Format_RGB32).sizeInBytes();
    for (const bool verify : {false, true}) {
        plan.verify = verify;
        RunControl control;
        batch::test::ScriptedHost host(dir.path());
        const RunSummary summary = RunBatch(plan, control, host);
        EXPECT_EQ(summary.done, 1);
        EXPECT_EQ(summary.peakImageBytes, verify ? 2 * image : image) << verify;
    }
}

}  // namespace
}  // namespace tolvane::batch
