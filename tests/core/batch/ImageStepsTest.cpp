// The advanced pipeline's steps and its watermark, and the single-mode watermark that is
// read once before the first file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ScriptedHost.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

namespace ops = imaging::ops;

TEST(AdvancedSteps, RunInTheFixedOrderAndConvertNeverAsks) {
    AdvancedSteps steps;
    ops::AdvancedResizeParams resize;
    resize.width = 10;
    resize.preserveRatio = true;
    steps.resize = resize;  // listed before the rotation, applied after it
    ops::RotateParams rotate;
    rotate.angle = 90;
    steps.rotateOrMirror = RotateOrMirror{rotate};
    steps.convertExtension = QStringLiteral(".bmp");
    RunPlan plan;
    UseAdvancedSteps(plan, steps);
    EXPECT_EQ(plan.readPoint, ReadPoint::First);
    EXPECT_EQ(plan.fixedExtension, QStringLiteral(".bmp"));
    QImage image = tolvane::test::MakeTestPicture(40, 20);
    plan.work(image);
    // Turned to 20 x 40 first, then 10 wide with the ratio kept: 10 x 20.
    EXPECT_EQ(image.size(), QSize(10, 20));
}

TEST(AdvancedSteps, WatermarkIsReadForEveryImageAndSkippedWhenMissing) {
    QTemporaryDir dir;
    const QString mark = dir.path() + "/mark.bmp";
    WatermarkSource source(mark);
    EXPECT_FALSE(source.current());
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(4, 3), mark);
    ASSERT_TRUE(source.current());
    EXPECT_EQ(source.current()->size(), QSize(4, 3));
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(6, 5), mark);
    EXPECT_EQ(source.current()->size(), QSize(6, 5));
    QFile::remove(mark);
    EXPECT_FALSE(source.current());

    // A run whose watermark is missing writes every file without it.
    const QString input = dir.path() + "/in.png";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 8), input);
    AdvancedSteps steps;
    steps.watermark = AdvancedWatermark{mark, {}};
    RunPlan plan;
    UseAdvancedSteps(plan, steps);
    QImage image = imaging::LoadImageByExtension(input);
    const QImage before = image;
    plan.work(image);
    EXPECT_EQ(image, before);
}

TEST(SingleWatermark, AnUnreadablePictureEndsTheRunBeforeTheFirstFile) {
    QTemporaryDir dir;
    const QString input = dir.path() + "/in.png";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 8), input);
    for (const QString& mark : {dir.path() + "/missing.bmp", QString()}) {
        RunPlan plan;
        plan.sources = QStringList{input};
        plan.outputFolder = dir.path();
        plan.policy = settings::OverwritePolicy::Rename;
        UseSingleWatermark(plan, SingleWatermark{mark, {}});
        RunControl control;
        test::ScriptedHost host(dir.path());
        const RunSummary summary = RunBatch(plan, control, host);
        EXPECT_EQ(summary.end, RunEnd::Failed);
        EXPECT_EQ(summary.notReached, 1);
        EXPECT_TRUE(host.statuses.isEmpty());
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_EQ(tolvane::test::FilesIn(dir.path()), QStringList({"in.png"}));
    }
}

}  // namespace
}  // namespace tolvane::batch
