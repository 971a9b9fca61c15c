// Resize: the sizes a run asks for, how odd requests resolve, and the nearest-neighbour
// resample keeping every depth.

#include <gtest/gtest.h>

#include "PixelValues.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/ops/Resize.h"

using namespace tolvane::imaging::ops;
using tolvane::test::ImageFromValues;
using tolvane::test::RawPixels;

TEST(ResizeTarget, SingleModeArithmetic) {
    struct Case {
        QSize source;
        ResizeParams params;
        QSize expected;
    };
    const auto byWidth = [](int width, bool keep, int height = 600) {
        return ResizeParams{ResizeMode::WidthHeight, width, height, keep, 100};
    };
    const auto byPercent = [](int percent) { return ResizeParams{ResizeMode::Percentage, 800, 600, false, percent}; };
    const Case cases[] = {
        {{1000, 500}, byWidth(800, true), {800, 400}},
        {{333, 100}, byWidth(800, true), {800, 240}},  // 240.24
        {{1000, 500}, byWidth(800, false, 123), {800, 123}},
        {{101, 51}, byPercent(50), {50, 26}},  // 50.5 and 25.5: halves to even
        {{101, 51}, byPercent(0), {0, 0}},
        {{101, 51}, byPercent(100), {101, 51}},
        {{333, 201}, byPercent(50), {166, 100}},  // 166.5 and 100.5
        {{10, 10}, byPercent(-50), {-5, -5}},
        // H0 x W past 32 bits must not wrap into a negative height.
        {{50000, 50000}, byWidth(60000, true), {60000, 60000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeResizeTarget(c.source, c.params), c.expected) << c.source.width() << "x" << c.source.height();
}

TEST(ResizeTarget, AdvancedArithmeticUsesWholeParts) {
    struct Case {
        QSize source;
        AdvancedResizeParams params;
        QSize expected;
    };
    const auto byWidth = [](double width) { return AdvancedResizeParams{ResizeMode::WidthHeight, width, 0, true, 0}; };
    const Case cases[] = {
        {{1000, 750}, byWidth(400), {400, 300}},
        {{1000, 751}, byWidth(400), {400, 300}},   // 300.4
        {{999, 625}, byWidth(400.9), {400, 250}},  // 250.25, width's fraction dropped
        {{333, 201}, {ResizeMode::Percentage, 0, 0, false, 50.7}, {166, 100}},
        {{640, 480}, {ResizeMode::WidthHeight, 320.5, 200.99, false, 0}, {320, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeAdvancedResizeTarget(c.source, c.params), c.expected)
            << c.source.width() << "x" << c.source.height();
}

TEST(ResizeTarget, OddRequestsResolve) {
    struct Case {
        QSize requested;
        QSize expected;
    };
    const QSize current(200, 100);
    const Case cases[] = {
        {{0, 0}, {200, 100}},     {{0, 50}, {200, 50}},   {{80, 0}, {80, 100}}, {{-80, 50}, {80, 50}},
        {{80, -50}, {80, 50}},    {{-1, 50}, {100, 50}},  {{80, -1}, {80, 40}}, {{-1, 0}, {200, 100}},
        {{-80, -50}, {200, 100}}, {{-1, -1}, {200, 100}}, {{1, -1}, {1, 1}},    {{-1, 1}, {2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveResampleSize(current, c.requested), c.expected)
            << c.requested.width() << "," << c.requested.height();
}

TEST(ResizeNearest, KeepsDepthAndPalette) {
    // 4 x 2 with distinct values; halving keeps the pixels under the target centres
    // (source columns 1 and 3, row 1), doubling repeats each pixel twice.
    const std::vector<std::uint64_t> values = {1, 2, 3, 4, 5, 6, 7, 8};
    for (QImage::Format format :
         {QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_Grayscale16, QImage::Format_BGR888}) {
        const QImage source = ImageFromValues(4, 2, format, values);
        const QImage half = ResizeNearest(source, {2, 1});
        EXPECT_EQ(half.format(), format);
        EXPECT_EQ(half.colorTable(), source.colorTable());
        EXPECT_EQ(RawPixels(half), (std::vector<std::uint64_t>{6, 8})) << format;
        const QImage doubled = ResizeNearest(source, {8, 4});
        EXPECT_EQ(RawPixels(doubled), (std::vector<std::uint64_t>{1, 1, 2, 2, 3, 3, 4, 4, 1, 1, 2, 2, 3, 3, 4, 4,
                                                                  5, 5, 6, 6, 7, 7, 8, 8, 5, 5, 6, 6, 7, 7, 8, 8}))
            << format;
        EXPECT_EQ(RawPixels(ResizeNearest(source, {0, 0})), values);
    }
    // 1-bit: 11 columns (no multiple of 8) to 19 and back to 5, checked against the
    // palette twin of the same content.
    std::vector<std::uint64_t> bits(11 * 3);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (i * 7 + i / 5) % 3 == 0;
    const QImage mono = ImageFromValues(11, 3, QImage::Format_Mono, bits);
    const QImage twin = ImageFromValues(11, 3, QImage::Format_Indexed8, bits);
    for (QSize size : {QSize(19, 7), QSize(5, 2)}) {
        const QImage scaled = ResizeNearest(mono, size);
        EXPECT_EQ(scaled.format(), QImage::Format_Mono);
        EXPECT_EQ(RawPixels(scaled), RawPixels(ResizeNearest(twin, size)));
    }
}

TEST(ResizeNearest, WideRowsAndLimits) {
    // 24-bit rows whose byte count is a multiple of 4 have no padding: the last pixel
    // of the last row must still be copied right and nothing read past the buffer.
    std::vector<std::uint64_t> values(8 * 3);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0x10101 * (i + 1);
    const QImage source = ImageFromValues(8, 3, QImage::Format_BGR888, values);
    const QImage same = ResizeNearest(source, {4, 3});
    EXPECT_EQ(RawPixels(same), (std::vector<std::uint64_t>{0x20202, 0x40404, 0x60606, 0x80808, 0xA0A0A, 0xC0C0C,
                                                           0xE0E0E, 0x101010, 0x121212, 0x141414, 0x161616, 0x181818}));
    EXPECT_THROW(ResizeNearest(source, {100000, 100000}), tolvane::Error);
}
