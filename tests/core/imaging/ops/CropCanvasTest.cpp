// Crop and canvas: the part each request keeps, the pixels it keeps, the padding's colour
// and where the picture lies on it, and the requests no picture can satisfy.

#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/imaging/ops/Canvas.h"
#include "core/imaging/ops/Crop.h"
#include "core/imaging/ops/Trim.h"

using namespace tolvane::imaging::ops;

namespace {

// Every pixel different: red is x, green is y.
QImage Coordinates(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 7));
    return image;
}

CropParams ByRatio(int across, int down, Anchor anchor) {
    CropParams params;
    params.mode = CropMode::Ratio;
    params.ratio = {across, down};
    params.anchor = anchor;
    return params;
}

CropParams Rectangle(int x, int y, int width, int height) {
    return CropParams{CropMode::Rectangle, x, y, width, height, {}, Anchor::Center};
}

}  // namespace

TEST(Crop, KeptPartByModeAndAnchor) {
    struct Case {
        const char* what;
        QSize picture;
        CropParams params;
        QRect expected;
    };
    CropParams size{CropMode::Size, 0, 0, 50, 40, {}, Anchor::BottomRight};
    CropParams tooLarge{CropMode::Size, 0, 0, 500, 40, {}, Anchor::Top};
    const Case cases[] = {
        {"3:2 from a square, centred", {120, 120}, ByRatio(3, 2, Anchor::Center), {0, 20, 120, 80}},
        {"3:2 from a square, top", {120, 120}, ByRatio(3, 2, Anchor::Top), {0, 0, 120, 80}},
        {"3:2 from a square, bottom", {120, 120}, ByRatio(3, 2, Anchor::Bottom), {0, 40, 120, 80}},
        {"1:1 from a landscape, right", {160, 90}, ByRatio(1, 1, Anchor::Right), {70, 0, 90, 90}},
        {"1:1 from a portrait, centred", {90, 161}, ByRatio(1, 1, Anchor::Center), {0, 35, 90, 90}},
        {"16:9 from 4:3", {200, 150}, ByRatio(16, 9, Anchor::Center), {0, 19, 200, 112}},  // 112.5 to even
        {"ratio already right", {300, 200}, ByRatio(3, 2, Anchor::TopLeft), {0, 0, 300, 200}},
        {"ratio on a 1-pixel row", {500, 1}, ByRatio(1, 1, Anchor::Center), {249, 0, 1, 1}},
        {"size at bottom-right", {200, 100}, size, {150, 60, 50, 40}},
        {"size wider than the picture", {200, 100}, tooLarge, {0, 0, 200, 40}},
        {"rectangle inside", {200, 100}, Rectangle(10, 20, 30, 40), {10, 20, 30, 40}},
        {"rectangle past the edge", {200, 100}, Rectangle(180, 90, 30, 40), {180, 90, 20, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(CropRect(c.picture, c.params), c.expected) << c.what;
}

TEST(Crop, KeepsThePixelsItCuts) {
    const QImage picture = Coordinates(160, 90);
    const QImage cut = CropImage(picture, ByRatio(1, 1, Anchor::Right));
    ASSERT_EQ(cut.size(), QSize(90, 90));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(70, 0, 7));
    EXPECT_EQ(cut.pixel(89, 89), qRgb(159, 89, 7));
    // A 1-bit picture cut off its byte grid keeps its bits and its palette.
    QImage bits(20, 3, QImage::Format_Mono);
    bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    bits.fill(0);
    bits.setPixel(13, 1, 1);
    const QImage bitCut = CropImage(bits, Rectangle(3, 1, 12, 2));
    EXPECT_EQ(bitCut.format(), QImage::Format_Mono);
    EXPECT_EQ(bitCut.pixel(10, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bitCut.pixel(9, 0), qRgb(0, 0, 0));
}

TEST(Crop, RefusesWhatNoPictureCanGive) {
    const CropParams refused[] = {
        Rectangle(0, 0, 0, 10),
        Rectangle(-1, 0, 10, 10),
        ByRatio(0, 2, Anchor::Center),
        CropParams{CropMode::Size, 0, 0, 10, -4, {}, Anchor::Center},
    };
    for (const CropParams& params : refused) {
        EXPECT_TRUE(CropRefusal(params));
        EXPECT_THROW(CropRect({100, 100}, params), tolvane::Error);
    }
    // A rectangle wholly outside this picture fails it rather than writing it unchanged.
    EXPECT_FALSE(CropRefusal(Rectangle(300, 0, 10, 10)));
    EXPECT_THROW(CropRect({100, 100}, Rectangle(300, 0, 10, 10)), tolvane::Error);
    EXPECT_EQ(ParseAspectRatio(" 16 : 9 "), (AspectRatio{16, 9}));
    for (const char* bad : {"3", "0:2", "3:-2", "a:b", "3:2:1", ""}) EXPECT_FALSE(ParseAspectRatio(bad)) << bad;
}

// A 20 x 12 picture: a frame of `frame` around a content block at (4, 3), 10 x 5, whose own
// top-left pixel is `content` and the rest mid grey.
QImage Framed(QRgb frame, QRgb content, QImage::Format format = QImage::Format_RGB32) {
    QImage image(20, 12, QImage::Format_ARGB32);
    image.fill(frame);
    for (int y = 3; y < 8; ++y)
        for (int x = 4; x < 14; ++x) image.setPixel(x, y, x == 4 && y == 3 ? content : qRgba(128, 128, 128, 255));
    return image.convertToFormat(format);
}

TEST(Trim, CutsTheUniformBorderWithinTheTolerance) {
    struct Case {
        const char* what;
        QImage image;
        int tolerance;
        QRect expected;
    };
    // Border noise of 6 in one channel, as a JPEG leaves on a white margin.
    QImage noisy = Framed(qRgb(255, 255, 255), qRgb(128, 128, 128));
    noisy.setPixel(0, 11, qRgb(255, 249, 255));
    noisy.setPixel(19, 5, qRgb(249, 255, 255));
    QImage oneSided(8, 6, QImage::Format_RGB32);
    oneSided.fill(Qt::black);
    for (int y = 0; y < 6; ++y)
        for (int x = 3; x < 8; ++x) oneSided.setPixel(x, y, qRgb(0, 0, 200));  // content reaches three edges
    const Case cases[] = {
        {"a white frame", Framed(qRgb(255, 255, 255), qRgb(128, 128, 128)), 0, {4, 3, 10, 5}},
        {"noise within the tolerance", noisy, 8, {4, 3, 10, 5}},
        {"noise beyond it keeps the edges it lies on", noisy, 5, {0, 3, 20, 9}},
        {"a content pixel near the border colour cuts no content",
         Framed(qRgb(255, 255, 255), qRgb(250, 250, 250)),
         10,
         {4, 3, 10, 5}},
        {"only the side that has a border", oneSided, 0, {3, 0, 5, 6}},
        {"a transparent frame",
         Framed(qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255), QImage::Format_ARGB32),
         0,
         {4, 3, 10, 5}},
        {"a palette picture", Framed(qRgb(0, 0, 0), qRgb(128, 128, 128), QImage::Format_Indexed8), 0, {4, 3, 10, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimRect(c.image, c.tolerance), c.expected) << c.what;

    // A picture of one colour has nothing but border: it is kept whole, not cut to nothing.
    QImage plain(7, 5, QImage::Format_RGB32);
    plain.fill(Qt::white);
    EXPECT_EQ(TrimRect(plain, 0), plain.rect());
    CropParams trim;
    trim.mode = CropMode::Trim;
    trim.tolerance = 0;
    EXPECT_EQ(CropImage(plain, trim).size(), plain.size());
    // Through the crop step: the pixels inside are the picture's own.
    const QImage cut = CropImage(Framed(qRgb(255, 255, 255), qRgb(1, 2, 3)), trim);
    ASSERT_EQ(cut.size(), QSize(10, 5));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_FALSE(CutsByPosition(trim));
    trim.tolerance = 256;
    EXPECT_TRUE(CropRefusal(trim));
}

TEST(Canvas, PadsWithTheColourWhereTheAnchorSays) {
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CanvasParams params;
    params.mode = CanvasMode::Ratio;
    params.ratio = {1, 1};
    params.colour = Qt::blue;
    params.anchor = Anchor::Bottom;
    const QImage square = PadToCanvas(picture, params);
    ASSERT_EQ(square.size(), QSize(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(square.pixelColor(x, y), y < 2 ? QColor(Qt::blue) : QColor(Qt::red)) << x << "," << y;

    struct Case {
        QSize picture;
        CanvasParams params;
        QSize expected;
    };
    const CanvasParams size{CanvasMode::Size, 10, 3, {}, Qt::white, Anchor::Center};
    const Case sizes[] = {
        {{4, 2}, size, {10, 3}},
        {{40, 2}, size, {40, 3}},  // never cuts: the wider picture keeps its width
        {{300, 200}, CanvasParams{CanvasMode::Ratio, 0, 0, {16, 9}, Qt::white, Anchor::Center}, {356, 200}},  // 355.6
        {{200, 300}, CanvasParams{CanvasMode::Ratio, 0, 0, {1, 1}, Qt::white, Anchor::Center}, {300, 300}},
    };
    for (const Case& c : sizes) EXPECT_EQ(CanvasSize(c.picture, c.params), c.expected);

    // Placed top-right on a 6 x 3 canvas: columns 2..5 of rows 0..1 hold the picture.
    CanvasParams corner{CanvasMode::Size, 6, 3, {}, Qt::green, Anchor::TopRight};
    const QImage placed = PadToCanvas(picture, corner);
    EXPECT_EQ(placed.pixelColor(2, 0), QColor(Qt::red));
    EXPECT_EQ(placed.pixelColor(1, 0), QColor(Qt::green));
    EXPECT_EQ(placed.pixelColor(5, 2), QColor(Qt::green));
    EXPECT_THROW(PadToCanvas(picture, CanvasParams{CanvasMode::Size, 0, 3, {}, Qt::white, Anchor::Center}),
                 tolvane::Error);
}
