// The red-blue swap of 24-bit rows, for every length around the five pixels the vector
// loop moves at a time: each pixel swapped, and not one byte written past the row.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/imaging/codecs/RgbOrder.h"

namespace {

TEST(RgbOrder, SwapsEveryPixelAndStaysInsideTheRow) {
    constexpr std::uint8_t kGuard = 0xA5;
    for (int pixels = 0; pixels <= 23; ++pixels) {
        std::vector<std::uint8_t> in(std::size_t(pixels) * 3);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::uint8_t(i * 7 + 1);
        std::vector<std::uint8_t> out(in.size() + 16, kGuard);
        tolvane::imaging::SwapRedAndBlue(in.data(), out.data(), pixels);
        for (int p = 0; p < pixels; ++p) {
            EXPECT_EQ(out[3 * p + 0], in[3 * p + 2]) << pixels << " pixels, pixel " << p;
            EXPECT_EQ(out[3 * p + 1], in[3 * p + 1]) << pixels << " pixels, pixel " << p;
            EXPECT_EQ(out[3 * p + 2], in[3 * p + 0]) << pixels << " pixels, pixel " << p;
        }
        for (std::size_t i = in.size(); i < out.size(); ++i)
            EXPECT_EQ(out[i], kGuard) << pixels << " pixels, byte " << i;
    }
}

}  // namespace
