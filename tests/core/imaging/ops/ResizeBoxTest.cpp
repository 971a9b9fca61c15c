// The box modes of resizing: the size each mode gives for every orientation, shrinking only
// or not, their refusals, and Fill's cut about the centre.

#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/imaging/ops/ResizeBox.h"

using namespace tolvane::imaging::ops;

namespace {

// Builds a Fit or Fill request. shrinkOnly stays empty unless it is passed, and the table shows
// that an empty value shrinks only while false lets the picture grow.
ResizeParams Box(ResizeMode mode, int width, int height, std::optional<bool> shrinkOnly = {}) {
    ResizeParams params;
    params.mode = mode;
    params.width = width;
    params.height = height;
    params.shrinkOnly = shrinkOnly;
    return params;
}

// Builds the same kind of request for LongSide and ShortSide, which read only side; width and
// height keep their default values.
ResizeParams Side(ResizeMode mode, int side, std::optional<bool> shrinkOnly = {}) {
    ResizeParams params;
    params.mode = mode;
    params.side = side;
    params.shrinkOnly = shrinkOnly;
    return params;
}

}  // namespace

// Fit scales by the smaller of the two box ratios and Fill by the larger, then rounds the other
// side. For 400 x 300 into 200 x 200, Fit scales by 0.5, giving 200 x 150, and Fill scales by
// 200/300, giving 266.67 and so 267 x 200.
TEST(ResizeBox, TargetSizeByModeAndOrientation) {
    struct Case {
        const char* what;
        QSize source;
        ResizeParams params;
        QSize expected;
    };
    const ResizeMode fit = ResizeMode::Fit, fill = ResizeMode::Fill;
    const ResizeMode longSide = ResizeMode::LongSide, shortSide = ResizeMode::ShortSide;
    const Case cases[] = {
        {"fit landscape", {400, 300}, Box(fit, 200, 200), {200, 150}},
        {"fit portrait", {300, 500}, Box(fit, 200, 200), {120, 200}},
        {"fit square", {500, 500}, Box(fit, 200, 100), {100, 100}},
        {"fit wide box, tall picture", {1000, 4000}, Box(fit, 1600, 900), {225, 900}},
        {"fit smaller, shrinking only", {640, 480}, Box(fit, 1600, 1600), {640, 480}},
        {"fit smaller, enlarging", {640, 480}, Box(fit, 1600, 1600, false), {1600, 1200}},
        {"fit one side already inside", {100, 3000}, Box(fit, 200, 200), {7, 200}},  // 6.67
        {"fit 1-pixel row", {5000, 1}, Box(fit, 100, 100), {100, 1}},                // 0.02 is held at 1
        {"fit 1-pixel column", {1, 5000}, Box(fit, 100, 100), {1, 100}},
        {"fit into 1 x 1", {640, 480}, Box(fit, 1, 1), {1, 1}},
        {"long landscape", {4000, 3000}, Side(longSide, 1600), {1600, 1200}},
        {"long portrait", {3000, 4000}, Side(longSide, 1600), {1200, 1600}},
        {"long square", {2000, 2000}, Side(longSide, 1600), {1600, 1600}},
        {"long smaller, shrinking only", {800, 600}, Side(longSide, 1600), {800, 600}},
        {"long smaller, enlarging", {800, 600}, Side(longSide, 1600, false), {1600, 1200}},
        {"short landscape", {4000, 3000}, Side(shortSide, 600), {800, 600}},
        {"short portrait", {3000, 4000}, Side(shortSide, 600), {600, 800}},
        {"short smaller, shrinking only", {800, 500}, Side(shortSide, 600), {800, 500}},
        {"fill landscape covers", {400, 300}, Box(fill, 200, 200), {267, 200}},  // 266.67
        {"fill portrait covers", {300, 500}, Box(fill, 200, 200), {200, 333}},   // 333.33
        {"fill smaller, shrinking only", {100, 80}, Box(fill, 200, 200), {100, 80}},
        {"fill partly smaller, shrinking only", {300, 150}, Box(fill, 200, 200), {300, 150}},
        {"fill smaller, enlarging", {100, 80}, Box(fill, 200, 200, false), {250, 200}},
        // The side that follows is rounded, halves to even.
        {"long rounds down", {5, 2}, Side(longSide, 3, false), {3, 1}},           // 1.2
        {"fit rounds down", {2, 5}, Box(fit, 10, 3), {1, 3}},                     // 1.2
        {"fit half up to even", {4, 3}, Box(fit, 2, 100), {2, 2}},                // 1.5
        {"fit half down to even", {4, 5}, Box(fit, 2, 100), {2, 2}},              // 2.5
        {"short half to even", {3, 2}, Side(shortSide, 5, false), {8, 5}},        // 7.5 goes to 8
        {"short half down to even", {5, 2}, Side(shortSide, 5, false), {12, 5}},  // 12.5 goes to 12
    };
    // Each failure is labelled with its row's text, since all rows share one loop.
    for (const Case& c : cases) EXPECT_EQ(ComputeResizeTarget(c.source, c.params), c.expected) << c.what;
}

TEST(ResizeBox, ShrinkOnlyInTheOldModes) {
    // Off unless asked for, so stored settings enlarge as they did; on, a kept ratio keeps
    // the whole picture as it is and a free width and height are each held to the source's.
    ResizeParams widthHeight{ResizeMode::WidthHeight, 2000, 1500, true, 100};
    // shrinkOnly is left unset here, so the smaller 640 x 480 source still grows to 2000 x 1500.
    EXPECT_EQ(ComputeResizeTarget({640, 480}, widthHeight), QSize(2000, 1500));
    widthHeight.shrinkOnly = true;
    EXPECT_EQ(ComputeResizeTarget({640, 480}, widthHeight), QSize(640, 480));
    // A larger source still shrinks to the requested size.
    EXPECT_EQ(ComputeResizeTarget({4000, 3000}, widthHeight), QSize(2000, 1500));
    ResizeParams free{ResizeMode::WidthHeight, 2000, 100, false, 100};
    free.shrinkOnly = true;
    // With the ratio free, width 2000 is held to the source's 640, while height 100 is already
    // below 480 and is used as asked.
    EXPECT_EQ(ComputeResizeTarget({640, 480}, free), QSize(640, 100));
    ResizeParams percent{ResizeMode::Percentage, 0, 0, false, 150};
    percent.shrinkOnly = true;
    // 150 per cent would enlarge, so the source size is kept; 50 per cent below still halves it to
    // 320 x 240.
    EXPECT_EQ(ComputeResizeTarget({640, 480}, percent), QSize(640, 480));
    percent.percentage = 50;
    EXPECT_EQ(ComputeResizeTarget({640, 480}, percent), QSize(320, 240));
}

TEST(ResizeBox, RefusesBoxesAndSidesBelowOnePixel) {
    // A zero or negative box side or side length is refused both ways: ResizeRefusal returns a
    // reason, and ComputeResizeTarget throws tolvane::Error instead of giving a size.
    const ResizeParams refused[] = {
        Box(ResizeMode::Fit, 0, 200),  Box(ResizeMode::Fit, 200, -5),   Box(ResizeMode::Fill, -1, 200),
        Side(ResizeMode::LongSide, 0), Side(ResizeMode::ShortSide, -3),
    };
    for (const ResizeParams& params : refused) {
        EXPECT_TRUE(ResizeRefusal(params).has_value()) << NameOf(params.mode).toStdString();
        EXPECT_THROW(ComputeResizeTarget({400, 300}, params), tolvane::Error);
    }
    // The old modes keep their meaning for the same values.
    EXPECT_FALSE(ResizeRefusal(ResizeParams{ResizeMode::WidthHeight, 0, -5, true, 100}));
    EXPECT_FALSE(ResizeRefusal(ResizeParams{ResizeMode::Percentage, 0, 0, false, 0}));
}

TEST(ResizeBox, FillCutsTheBoxAboutTheCentre) {
    // The cut is box-sized and centred on the overflow, which is halved and truncated. (267 - 200)
    // / 2 = 33.5 gives x 33, and (333 - 200) / 2 = 66.5 gives y 66.
    EXPECT_EQ(FillCut({267, 200}, Box(ResizeMode::Fill, 200, 200)), QRect(33, 0, 200, 200));
    EXPECT_EQ(FillCut({200, 333}, Box(ResizeMode::Fill, 200, 200)), QRect(0, 66, 200, 200));
    // Shrinking only, a picture smaller than the box is cut no larger than itself.
    EXPECT_EQ(FillCut({300, 150}, Box(ResizeMode::Fill, 200, 200)), QRect(50, 0, 200, 150));
    // Fit never cuts: the rectangle is the whole picture from the origin.
    EXPECT_EQ(FillCut({300, 150}, Box(ResizeMode::Fit, 200, 200)), QRect(0, 0, 300, 150));
}
