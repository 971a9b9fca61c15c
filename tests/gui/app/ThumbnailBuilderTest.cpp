// Thumbnails of a folder of big pictures: the decodes under way at once stay within the
// builder's memory budget, and every picture still arrives, in file order.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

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
        QObject::connect(&builder, &gui::ThumbnailBuilder::resultReady, [&](const gui::ThumbnailResult& result, int) {
            EXPECT_TRUE(result.loaded);
            order << result.fileIndex;
        });
        QObject::connect(&builder, &gui::ThumbnailBuilder::finished, [&] { finished = true; });
        builder.start(paths, QSize(40, 40));
        const QDeadlineTimer deadline(20000);
        while (!finished && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(finished) << c.budget;
        EXPECT_EQ(order, QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_LE(builder.memoryBudget().peak(), c.mostHeld) << c.budget;
        EXPECT_EQ(builder.memoryBudget().held(), 0);
    }
}

}  // namespace
}  // namespace tolvane
