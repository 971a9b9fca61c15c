// The date and time stamp: where the text lands, its colour, clipping, depth and threads.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <future>
#include <vector>

#include "core/imaging/ops/DateStamp.h"
#include "support/TestFiles.h"

using namespace tolvane::imaging::ops;
using tolvane::test::ChangedArea;

namespace {

QImage White(int width, int height) {
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(Qt::white);
    return image;
}

DateStampParams Stamp(int x, int y) {
    DateStampParams params;
    params.date = QStringLiteral("2009-05-01");
    params.time = QStringLiteral("10:30:00");
    params.fontFamily = QStringLiteral("DejaVu Sans");
    params.pointSize = 12;
    params.colorRef = 255;
    params.x = x;
    params.y = y;
    return params;
}

}  // namespace

TEST(DateStamp, TextLandsAtTheCornerInTheColour) {
    EXPECT_EQ(StampText("2009-05-01", "10:30:00"), "2009-05-01     10:30:00");
    const QImage stamped = DrawDateStamp(White(400, 60), Stamp(10, 20));
    const QRect area = ChangedArea(stamped, Qt::white);
    ASSERT_FALSE(area.isEmpty());
    // Digits start a pixel or two right of the pen and a few rows below the cell's top;
    // 16-pixel text is at most about 20 rows high, and 23 characters span ~ 170 pixels.
    EXPECT_GE(area.left(), 10);
    EXPECT_LE(area.left(), 13);
    EXPECT_GE(area.top(), 20);
    EXPECT_LE(area.top(), 26);
    EXPECT_LE(area.bottom(), 20 + 19);
    EXPECT_GT(area.width(), 120);
    EXPECT_LT(area.width(), 260);
    // Red on white, smoothed edges: red stays full and green equals blue everywhere.
    int solid = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = stamped.pixelColor(x, y);
            EXPECT_EQ(c.red(), 255);
            EXPECT_EQ(c.green(), c.blue());
            solid += c.green() < 64;
        }
    EXPECT_GT(solid, 20);
}

TEST(DateStamp, CutOffAtTheEdgesAndTurnedInto24Bit) {
    // The same stamp on a small image is the top-left part of it on a large one.
    const QImage large = DrawDateStamp(White(400, 60), Stamp(5, 3));
    const QImage small = DrawDateStamp(White(60, 12), Stamp(5, 3));
    EXPECT_EQ(small, large.copy(0, 0, 60, 12));

    // Offsets beyond the image: nothing drawn, the image still comes back whole.
    EXPECT_EQ(DrawDateStamp(White(50, 20), Stamp(50, 0)), White(50, 20));
    EXPECT_EQ(DrawDateStamp(White(50, 20), Stamp(0, 65535)), White(50, 20));

    QImage mono(200, 40, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    const QImage fromMono = DrawDateStamp(mono, Stamp(0, 0));
    EXPECT_EQ(fromMono.format(), QImage::Format_BGR888);
    EXPECT_EQ(fromMono, DrawDateStamp(White(200, 40), Stamp(0, 0)));
}

TEST(DateStamp, SameResultFromSeveralThreads) {
    const QImage expected = DrawDateStamp(White(300, 40), Stamp(4, 4));
    std::vector<std::future<int>> workers;
    for (int t = 0; t < 4; ++t)
        workers.push_back(std::async(std::launch::async, [&] {
            int differing = 0;
            for (int i = 0; i < 25; ++i) differing += DrawDateStamp(White(300, 40), Stamp(4, 4)) != expected;
            return differing;
        }));
    for (auto& worker : workers) EXPECT_EQ(worker.get(), 0);
}

TEST(DateStamp, UnitsColoursAndFonts) {
    const std::pair<int, int> sizes[] = {{12, 16}, {9, 12}, {10, 13}, {11, 15}, {99, 132}, {1, 1}, {0, 1}, {-4, 1}};
    for (auto [points, pixels] : sizes) EXPECT_EQ(PointsToPixels(points), pixels) << points;
    EXPECT_EQ(ColorFromColorRef(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromColorRef(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorFromColorRef(0xFF008000), QColor(0, 128, 0));
    EXPECT_EQ(ColorRefFromColor(QColor(1, 2, 3)), 0x030201u);
    EXPECT_EQ(ResolveFontFamily("No Such Family Here"), QGuiApplication::font().family());
    EXPECT_EQ(ResolveFontFamily(""), QGuiApplication::font().family());
    if (QFontDatabase::families().contains("DejaVu Sans")) {
        EXPECT_EQ(ResolveFontFamily("dejavu sans"), "DejaVu Sans");
    }
}
