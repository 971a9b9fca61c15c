// The advanced pipeline's steps and its watermark, the single-mode watermark that is read
// once before the first file, and stamps of each photo's own date.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "ScriptedHost.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/PlanRun.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoDate.h"
#include "core/imaging/ops/Resample.h"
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

TEST(AdvancedSteps, SevenStepsEqualTheStepsOneByOne) {
    QTemporaryDir dir;
    const QString markFile = dir.path() + "/mark.png";
    const QImage mark = tolvane::test::MakeTestPicture(6, 4, 3);
    imaging::SaveImageByExtension(mark, markFile);
    ops::RotateParams rotate;
    rotate.angle = 90;
    ops::CropParams crop;
    crop.ratio = {1, 1};
    crop.anchor = ops::Anchor::Top;
    ops::AdvancedResizeParams resize;
    resize.mode = ops::ResizeMode::Fit;
    resize.width = 30;
    resize.height = 30;
    ops::CanvasParams canvas;
    canvas.ratio = {16, 9};
    canvas.colour = Qt::darkCyan;
    canvas.anchor = ops::Anchor::Left;
    ops::DateStampParams stamp;
    stamp.date = QStringLiteral("2024-01-02");
    stamp.anchor = ops::Anchor::BottomRight;
    stamp.margin = {5, true};
    ops::WatermarkParams watermark;
    watermark.anchor = ops::Anchor::TopRight;
    watermark.weight = 200;

    AdvancedSteps steps;
    steps.rotateOrMirror = RotateOrMirror{rotate};
    steps.crop = crop;
    steps.resize = resize;
    steps.canvas = canvas;
    steps.stamp = stamp;
    steps.watermark = AdvancedWatermark{markFile, watermark};
    steps.convertExtension = QStringLiteral(".png");
    RunPlan plan;
    UseAdvancedSteps(plan, steps);
    EXPECT_EQ(plan.fixedExtension, QStringLiteral(".png"));
    EXPECT_FALSE(plan.losslessTurn);
    const QImage source = tolvane::test::MakeTestPicture(80, 50);
    QImage piped = source;
    plan.work(piped);

    QImage stepwise = ops::RotateImage(source, rotate);  // 50 x 80
    stepwise = ops::CropImage(stepwise, crop);           // 50 x 50 from the top
    stepwise = ops::ResizeImage(stepwise, ops::ComputeAdvancedResizeTarget(stepwise.size(), resize), resize.filter);
    stepwise = ops::PadToCanvas(stepwise, canvas);  // 53 x 30
    stepwise = ops::DrawDateStamp(stepwise, stamp);
    ops::ApplyWatermark(stepwise, imaging::LoadImageByExtension(markFile), watermark);
    EXPECT_EQ(stepwise.size(), QSize(53, 30));
    EXPECT_EQ(piped, stepwise);
}

// What the windows refuse before a run: an impossible box, crop, canvas or margin, in a
// single operation or among the advanced steps; the old resize modes' unusual values pass.
TEST(RunRefusals, ImpossibleRequestsAreNamedBeforeARun) {
    ops::ResizeParams fit;
    fit.mode = ops::ResizeMode::Fit;
    fit.width = 0;
    ops::ResizeParams oldZero{ops::ResizeMode::WidthHeight, 0, -5, true, 0};
    ops::DateStampParams stamp;
    stamp.anchor = ops::Anchor::Bottom;
    stamp.margin = {-1, false};  // what a window gives for a margin that is no margin
    ops::CropParams crop;
    crop.ratio = {0, 1};
    AdvancedSteps steps;
    steps.canvas = ops::CanvasParams{ops::CanvasMode::Size, 10, 0, {}, Qt::white, ops::Anchor::Center};
    SingleWatermark farMark{QStringLiteral("m.png"), {}};
    farMark.params.anchor = ops::Anchor::Top;
    farMark.params.margin = {101, true};
    const struct {
        const char* what;
        RunOperation operation;
        bool refused;
    } cases[] = {
        {"fit into nothing", fit, true},
        {"old mode keeps its zero rule", oldZero, false},
        {"stamp margin", stamp, true},
        {"crop ratio", crop, true},
        {"canvas in the steps", steps, true},
        {"watermark past 100%", farMark, true},
        {"convert", ConvertOperation{".png"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusalOf(c.operation).has_value(), c.refused) << c.what;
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

// With the photo's date on, every file gets its own date: the single-mode stamp and the
// advanced pipeline's stamp step both draw exactly what a stamp of that date's texts draws.
TEST(PhotoDateStamp, EachFileIsStampedWithItsOwnDate) {
    QTemporaryDir dir;
    const QString sources = dir.filePath("in"), outputs = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(sources));
    const QString taken = sources + "/taken.png", plain = sources + "/plain.png";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(120, 40, 2), taken);
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(120, 40, 3), plain);
    // exiftool is started through system(): after a process started by QProcess, whose
    // fork ThreadSanitizer does not see, it loses track of this thread's locks in the run
    // that follows and reports every one of them.
    const QByteArray tag =
        "exiftool -q '-DateTimeOriginal=2011:02:03 16:05:06' -overwrite_original '" + QFile::encodeName(taken) + "'";
    ASSERT_EQ(std::system(tag.constData()), 0);
    const QDateTime fileTime(QDate(2020, 7, 8), QTime(9, 10, 11));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
    }
    ops::DateStampParams params;
    params.date = QStringLiteral("typed");
    params.time = QStringLiteral("typed");
    params.pointSize = 9;
    params.usePhotoDate = true;

    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "single");
        QDir(outputs).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outputs));
        RunPlan plan;
        plan.sources = QStringList{taken, plain};
        plan.outputFolder = outputs;
        if (advanced) {
            AdvancedSteps steps;
            steps.stamp = params;
            UseAdvancedSteps(plan, steps);
        } else {
            plan.work = DateStampWork(params);
        }
        RunControl control;
        test::ScriptedHost host(dir.path());
        EXPECT_EQ(RunBatch(plan, control, host).done, 2);
        const std::pair<QString, QDateTime> expected[] = {{taken, QDateTime(QDate(2011, 2, 3), QTime(16, 5, 6))},
                                                          {plain, fileTime}};
        for (const auto& [source, date] : expected) {
            ops::DateStampParams drawn = params;
            drawn.date = imaging::StampDateText(date.date());
            drawn.time = imaging::StampTimeText(date.time());
            const QImage read = imaging::LoadImageByExtension(source);
            const QImage written = imaging::LoadImageByExtension(outputs + "/" + QFileInfo(source).fileName());
            EXPECT_NE(written, read);  // a stamp was drawn
            EXPECT_EQ(written, ops::DrawDateStamp(read, drawn).convertToFormat(written.format()));
        }
    }
}

}  // namespace
}  // namespace tolvane::batch
