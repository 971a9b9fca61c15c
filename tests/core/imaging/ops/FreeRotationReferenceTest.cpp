// Free rotation against a bilinear turn written out plainly here, in floating point: same
// canvas, same sample positions, background beyond the edges. The picture is made of gentle
// slopes, different in each channel, so that the rotation's 8-bit blend weights stay within
// one level of the exact result while any shift, mirror, swap or wrong centre shows at once.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdint>

#include "PixelValues.h"
#include "core/imaging/ops/Rotate.h"

using namespace tolvane::imaging::ops;

namespace {

// A triangle wave through 64..191 along the direction (a, b): neighbours differ by at most
// a + b levels, and the background (128) is never more than 64 away from an edge pixel.
std::uint8_t Slope(int x, int y, int a, int b) {
    const int t = (a * x + b * y) % 256;
    return std::uint8_t(64 + (t < 128 ? t : 255 - t));
}

QImage SlopesPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x + 0] = Slope(x, y, 13, 5);
            row[3 * x + 1] = Slope(x, y, 3, 17);
            row[3 * x + 2] = Slope(x, y, 11, 11);
        }
    }
    return picture;
}

// Turns anticlockwise by `degrees` (y grows downwards, so a point right of the centre moves
// up). Each target pixel centre maps back into the source by the inverse turn; the four
// nearest source pixels are mixed by the exact distances, and a neighbour outside the
// picture is the background.
QImage ReferenceTurn(const QImage& source, double degrees, const std::uint8_t background[3]) {
    const double radians = degrees * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const int w = source.width(), h = source.height();
    const int outW = std::max(1, int(std::ceil(w * std::abs(c) + h * std::abs(s) - 1e-6)));
    const int outH = std::max(1, int(std::ceil(w * std::abs(s) + h * std::abs(c) - 1e-6)));
    QImage out(outW, outH, QImage::Format_BGR888);
    const auto sample = [&](int x, int y, int channel) -> double {
        if (x < 0 || y < 0 || x >= w || y >= h) return background[channel];
        return source.constScanLine(y)[3 * x + channel];
    };
    for (int ty = 0; ty < outH; ++ty) {
        for (int tx = 0; tx < outW; ++tx) {
            const double u = tx + 0.5 - outW / 2.0, v = ty + 0.5 - outH / 2.0;
            const double sx = c * u - s * v + w / 2.0 - 0.5;
            const double sy = s * u + c * v + h / 2.0 - 0.5;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            for (int channel = 0; channel < 3; ++channel) {
                const double top = sample(x0, y0, channel) * (1 - fx) + sample(x0 + 1, y0, channel) * fx;
                const double bottom = sample(x0, y0 + 1, channel) * (1 - fx) + sample(x0 + 1, y0 + 1, channel) * fx;
                out.scanLine(ty)[3 * tx + channel] = std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

std::uint64_t Fnv1a(const QImage& image) {
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < image.height(); ++y)
        for (int i = 0; i < image.width() * 3; ++i) hash = (hash ^ image.constScanLine(y)[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

TEST(FreeRotation, MatchesAnIndependentBilinearTurn) {
    const std::uint8_t background[3] = {128, 128, 128};  // blue, green, red
    // Wide enough for the vector row loop, with odd sides so that centres fall between pixels.
    const QImage picture = SlopesPicture(41, 23);
    for (double degrees : {0.5, 12.5, 30.0, 45.0, 89.9, 100.0, 179.0, 200.0, 271.3, 333.3}) {
        SCOPED_TRACE(degrees);
        const QImage ours = RotateImage(picture, degrees, QColor(128, 128, 128));
        const QImage expected = ReferenceTurn(picture, degrees, background);
        ASSERT_EQ(ours.format(), QImage::Format_BGR888);
        ASSERT_EQ(ours.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int i = 0; i < ours.width() * 3; ++i)
                worst = std::max(worst, std::abs(int(ours.constScanLine(y)[i]) - int(expected.constScanLine(y)[i])));
        EXPECT_LE(worst, 1);
    }
}

// The exact bytes, so that the plain and the vector row loops (this test runs under both)
// cannot drift apart by the one level the comparison above allows.
TEST(FreeRotation, ExactBytesOfAFewTurns) {
    const QImage picture = SlopesPicture(41, 23);
    const struct {
        double degrees;
        std::uint64_t digest;
    } cases[] = {
        {12.5, 9252095494399056088ull},
        {45.0, 5183750015999538591ull},
        {200.0, 8298088292610877747ull},
        {333.3, 4160889855971386391ull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fnv1a(RotateImage(picture, c.degrees, QColor(128, 128, 128))), c.digest) << c.degrees;
}
