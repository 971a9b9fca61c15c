// Anchored placement: where each anchor puts an item, margins in pixels and percent, the
// refusal of a margin beyond the picture, and the stamp and watermark placed by it landing
// in the same relative place on a landscape and a portrait picture.

#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/imaging/ops/Anchor.h"
#include "core/imaging/ops/DateStamp.h"
#include "core/imaging/ops/Watermark.h"
#include "support/TestFiles.h"

using namespace tolvane::imaging::ops;
using tolvane::test::ChangedArea;

namespace {

QImage Filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(Anchor, EveryAnchorWithPixelAndPercentMargins) {
    struct Case {
        const char* name;
        Margin margin;
        QPoint expected;  // a 30 x 10 item in a 200 x 100 picture
    };
    const Margin ten{10, false}, fivePercent{5, true};
    const Case cases[] = {
        {"top-left", ten, {10, 10}},
        {"top", ten, {85, 10}},
        {"top-right", ten, {160, 10}},
        {"left", ten, {10, 45}},
        {"center", ten, {85, 45}},
        {"right", ten, {160, 45}},
        {"bottom-left", ten, {10, 80}},
        {"bottom", ten, {85, 80}},
        {"bottom-right", ten, {160, 80}},
        {"top-left", fivePercent, {10, 5}},
        {"bottom-right", fivePercent, {160, 85}},
        {"BOTTOM-RIGHT", Margin{2.5, true}, {165, 88}},  // 5 and 2.5 pixels, halves to even
    };
    for (const Case& c : cases) {
        const std::optional<Anchor> anchor = AnchorFromName(QString::fromLatin1(c.name));
        ASSERT_TRUE(anchor) << c.name;
        EXPECT_EQ(AnchoredOrigin({200, 100}, {30, 10}, *anchor, c.margin), c.expected) << c.name;
    }
    // An item larger than the picture reaches past it; odd leftovers go right and down.
    EXPECT_EQ(AnchoredOrigin({200, 100}, {250, 11}, Anchor::BottomRight, ten), QPoint(-60, 79));
    EXPECT_EQ(AnchoredOrigin({201, 101}, {30, 10}, Anchor::Center, ten), QPoint(85, 45));
}

TEST(Anchor, MarginsReadAndRefused) {
    EXPECT_EQ(ParseMargin("12"), (Margin{12, false}));
    EXPECT_EQ(ParseMargin(" 2.5% "), (Margin{2.5, true}));
    for (const char* bad : {"", "-1", "2.5", "101%", "-3%", "x", "1e99", "nan%"})
        EXPECT_FALSE(ParseMargin(QString::fromLatin1(bad))) << bad;
    // Beyond the picture along an axis the anchor uses: refused, never placed off the picture.
    EXPECT_THROW(AnchoredOrigin({200, 100}, {30, 10}, Anchor::Bottom, Margin{101, false}), tolvane::Error);
    EXPECT_THROW(AnchoredOrigin({200, 100}, {30, 10}, Anchor::Right, Margin{201, false}), tolvane::Error);
    EXPECT_NO_THROW(AnchoredOrigin({200, 100}, {30, 10}, Anchor::Right, Margin{150, false}));
    EXPECT_THROW(DrawDateStamp(Filled(50, 50, Qt::white),
                               [] {
                                   DateStampParams params;
                                   params.anchor = Anchor::TopLeft;
                                   params.margin = Margin{60, false};
                                   return params;
                               }()),
                 tolvane::Error);
}

TEST(Anchor, StampLandsInTheSameRelativePlaceForEveryOrientation) {
    DateStampParams params;
    params.date = QStringLiteral("2009-05-01");
    params.time = QStringLiteral("10:30:00");
    params.fontFamily = QStringLiteral("DejaVu Sans");
    params.anchor = Anchor::BottomRight;
    params.margin = Margin{2, true};
    // The ink's distance from the right and bottom edges, less the margin (2% of that side),
    // is the same on both: only the margin grows with the picture.
    std::vector<QPoint> inkBeyondMargin;
    for (const QSize size : {QSize(1000, 600), QSize(600, 1000)}) {
        const QImage stamped = DrawDateStamp(Filled(size.width(), size.height(), Qt::white), params);
        const QRect ink = ChangedArea(stamped, Qt::white);
        ASSERT_FALSE(ink.isEmpty());
        const QPoint gap(size.width() - 1 - ink.right(), size.height() - 1 - ink.bottom());
        EXPECT_GE(gap.x(), size.width() / 50);
        EXPECT_GE(gap.y(), size.height() / 50);
        inkBeyondMargin.push_back(gap - QPoint(size.width() / 50, size.height() / 50));
    }
    EXPECT_EQ(inkBeyondMargin[0], inkBeyondMargin[1]);
    EXPECT_LT(inkBeyondMargin[0].x(), 4);
}

TEST(Anchor, WatermarkScaledAnchoredAndTiled) {
    WatermarkParams params;
    params.weight = 255;  // the mark replaces what it covers
    params.anchor = Anchor::BottomRight;
    params.margin = Margin{3, true};
    params.scalePercent = 20;
    const QImage mark = Filled(40, 20, Qt::black);
    for (const QSize size : {QSize(1000, 600), QSize(600, 1000)}) {
        QImage image = Filled(size.width(), size.height(), Qt::white);
        ApplyWatermark(image, mark, params);
        const int width = size.width() / 5, height = width / 2;
        const QPoint margin(size.width() * 3 / 100, size.height() * 3 / 100);
        EXPECT_EQ(ChangedArea(image, Qt::white),
                  QRect(size.width() - margin.x() - width, size.height() - margin.y() - height, width, height))
            << size.width();
    }
    // Tiles repeat through the anchored copy, spaced, cut at the edges; the gaps stay.
    WatermarkParams tiles;
    tiles.weight = 255;
    tiles.anchor = Anchor::TopLeft;
    tiles.margin = Margin{5, false};
    tiles.tiled = true;
    tiles.spacing = 3;
    QImage image = Filled(20, 12, Qt::white);
    ApplyWatermark(image, Filled(4, 2, Qt::black), tiles);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            // Copies start at 5 - 7 = -2, 5, 12, 19 across and 5 - 5 = 0, 5, 10 down.
            const bool inX = ((x + 2) % 7) < 4, inY = (y % 5) < 2;
            EXPECT_EQ(image.pixelColor(x, y), inX && inY ? QColor(Qt::black) : QColor(Qt::white)) << x << "," << y;
        }
}
