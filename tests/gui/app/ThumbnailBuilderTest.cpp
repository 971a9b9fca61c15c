// Thumbnails of a folder of big pictures: the decodes under way at once stay within the
// builder's memory budget, and every picture still arrives; a cancelled job's result never does.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <algorithm>

#include "core/imaging/ImageFiles.h"
#include "gui/app/ThumbnailBuilder.h"
#include "support/TestFiles.h"

namespace tolvane {
namespace {

TEST(ThumbnailBuilder, DecodesAtOnceStayWithinTheMemoryBudget) {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        paths << dir.path() + QStringLiteral("/p%1.png").arg(i);
        imaging::SaveImageByExtension(test::MakeTestPicture(200, 150), paths.last());
    }
    const qint64 image = batch::DecodedBytes(200, 150);
    struct Case {
        qint64 budget;
        qint64 mostHeld;
    };
    for (const Case& c : {Case{1, image}, Case{2 * image, 2 * image}}) {
        gui::ThumbnailBuilder builder;
        builder.setMemoryBudget(c.budget);
        QList<int> order;
        bool finished = false;
        QObject::connect(&builder, &gui::ThumbnailBuilder::resultReady, [&](const gui::ThumbnailResult& result) {
            EXPECT_TRUE(result.loaded);
            order << result.fileIndex;
        });
        QObject::connect(&builder, &gui::ThumbnailBuilder::finished, [&] { finished = true; });
        builder.start(paths, QSize(40, 40));
        const QDeadlineTimer deadline(20000);
        while (!finished && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(finished) << c.budget;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_LE(builder.memoryBudget().peak(), c.mostHeld) << c.budget;
        EXPECT_EQ(builder.memoryBudget().held(), 0);
    }
}

// Tiles scrolled out of view or a folder left: the jobs are dropped and whatever they were
// doing never reaches the window.
TEST(ThumbnailBuilder, JobsNoLongerWantedNeverDeliver) {
    QTemporaryDir dir;
    QList<gui::ThumbnailJob> jobs;
    for (int i = 0; i < 8; ++i) {
        jobs.append({i, dir.path() + QStringLiteral("/p%1.png").arg(i)});
        imaging::SaveImageByExtension(test::MakeTestPicture(400, 300), jobs.last().fullPath);
    }
    gui::ThumbnailBuilder builder;
    QList<int> delivered;
    bool finished = false;
    QObject::connect(&builder, &gui::ThumbnailBuilder::resultReady,
                     [&](const gui::ThumbnailResult& result) { delivered << result.fileIndex; });
    QObject::connect(&builder, &gui::ThumbnailBuilder::finished, [&] { finished = true; });
    const auto settle = [&] {
        const QDeadlineTimer deadline(20000);
        while (!finished && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Results of dropped jobs would arrive late, if at all.
        const QDeadlineTimer late(200);
        while (!late.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };

    builder.want(jobs, QSize(40, 40));
    builder.want({jobs[7], jobs[2]}, QSize(40, 40));  // the others scrolled away
    settle();
    ASSERT_TRUE(finished);
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, QList<int>({2, 7}));

    delivered.clear();
    finished = false;
    builder.want(jobs, QSize(40, 40));
    builder.cancel();  // another folder
    settle();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_FALSE(builder.isRunning());
}

}  // namespace
}  // namespace tolvane
