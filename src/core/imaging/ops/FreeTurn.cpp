#include "core/imaging/ops/FreeTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/common/Error.h"
#include "core/imaging/ops/CpuFeatures.h"
#include "core/imaging/ops/PixelLayout.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLVANE_HAVE_SSE41_PATH 1
#endif

namespace tolvane::imaging::ops::detail {

namespace {

// Fixed point with 32 fraction bits: exact enough over any row length, and the integer
// part covers every image size the pixel limit allows.
constexpr int kFractionBits = 32;
using Fixed = std::int64_t;

Fixed ToFixed(double value) { return Fixed(std::llround(std::ldexp(value, kFractionBits))); }

// Bilinear blend of four pixels with 8-bit weights fx, fy; rounds to nearest:
//   out = (p00 w00 + p01 w01 + p10 w10 + p11 w11 + 32768) >> 16,  w00 = (256 - fx)(256 - fy) ...
inline void Blend(const std::uint8_t* p00, const std::uint8_t* p01, const std::uint8_t* p10, const std::uint8_t* p11,
                  unsigned fx, unsigned fy, std::uint8_t* out) {
    const unsigned w00 = (256 - fx) * (256 - fy), w01 = fx * (256 - fy), w10 = (256 - fx) * fy, w11 = fx * fy;
    for (int c = 0; c < 3; ++c)
        out[c] = std::uint8_t((p00[c] * w00 + p01[c] * w01 + p10[c] * w10 + p11[c] * w11 + 32768) >> 16);
}

#ifdef TOLVANE_HAVE_SSE41_PATH
// The same sum, factored as (256 - fy) top + fy bottom with top = (256 - fx) p00 + fx p01
// (each at most 65280), so it gives the scalar result to the bit. Reads 8 bytes from each
// of the two rows: the caller makes sure they lie inside the image.
__attribute__((target("sse4.1"))) inline void BlendSse41(const std::uint8_t* p00, std::size_t stride, unsigned fx,
                                                         unsigned fy, std::uint8_t* out) {
    // b0 b1 g0 g1 r0 r1 as 16-bit words, ready for pairwise multiply-add.
    const __m128i pairs = _mm_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
    const __m128i weightsX = _mm_set1_epi32(int(fx << 16 | (256 - fx)));
    const __m128i top =
        _mm_madd_epi16(_mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p00)), pairs), weightsX);
    const __m128i bottom = _mm_madd_epi16(
        _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p00 + stride)), pairs), weightsX);
    // (256 - fy) top + fy bottom = 256 top + fy (bottom - top)
    __m128i sum =
        _mm_add_epi32(_mm_slli_epi32(top, 8), _mm_mullo_epi32(_mm_sub_epi32(bottom, top), _mm_set1_epi32(int(fy))));
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
    const std::uint32_t bgr = std::uint32_t(_mm_cvtsi128_si32(
        _mm_shuffle_epi8(sum, _mm_setr_epi8(0, 4, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1))));
    out[0] = std::uint8_t(bgr);
    out[1] = std::uint8_t(bgr >> 8);
    out[2] = std::uint8_t(bgr >> 16);
}
#endif

struct TurnGeometry {
    const std::uint8_t* source;
    std::size_t stride;
    int width;
    int height;
    std::uint8_t fill[3];
};

// One target row: sx, sy are the source position of its first pixel, advanced by the steps.
// Inlined into the two entry points below, so that only the SSE4.1 one is compiled for it.
template <bool kSse41>
[[gnu::always_inline]] inline void TurnRow(const TurnGeometry& g, Fixed sx, Fixed sy, Fixed stepX, Fixed stepY,
                                           std::uint8_t* out, int count) {
    const std::uint8_t* fill = g.fill;
    // A neighbour outside the picture counts as background, so the edges blend softly.
    const auto pixelAt = [&g, fill](std::int64_t x, std::int64_t y) -> const std::uint8_t* {
        if (x < 0 || y < 0 || x >= g.width || y >= g.height) return fill;
        return g.source + std::size_t(y) * g.stride + std::size_t(x) * 3;
    };
    for (int x = 0; x < count; ++x, sx += stepX, sy += stepY, out += 3) {
        const std::int64_t x0 = sx >> kFractionBits;
        const std::int64_t y0 = sy >> kFractionBits;
        const unsigned fx = unsigned(sx >> (kFractionBits - 8)) & 0xFF;
        const unsigned fy = unsigned(sy >> (kFractionBits - 8)) & 0xFF;
        if (std::uint64_t(x0) < std::uint64_t(g.width - 1) && std::uint64_t(y0) < std::uint64_t(g.height - 1)) {
            const std::uint8_t* p00 = g.source + std::size_t(y0) * g.stride + std::size_t(x0) * 3;
#ifdef TOLVANE_HAVE_SSE41_PATH
            // The 8-byte reads end 2 bytes past p11, which is only outside the buffer at the
            // right end of the last row.
            if constexpr (kSse41) {
                if (x0 + 2 < g.width || y0 + 2 < g.height) {
                    BlendSse41(p00, g.stride, fx, fy, out);
                    continue;
                }
            }
#endif
            Blend(p00, p00 + 3, p00 + g.stride, p00 + g.stride + 3, fx, fy, out);
        } else if (x0 >= -1 && y0 >= -1 && x0 < g.width && y0 < g.height) {
            Blend(pixelAt(x0, y0), pixelAt(x0 + 1, y0), pixelAt(x0, y0 + 1), pixelAt(x0 + 1, y0 + 1), fx, fy, out);
        } else {
            std::memcpy(out, fill, 3);
        }
    }
}

using RowTurner = void (*)(const TurnGeometry&, Fixed, Fixed, Fixed, Fixed, std::uint8_t*, int);

void TurnRowPlain(const TurnGeometry& g, Fixed sx, Fixed sy, Fixed stepX, Fixed stepY, std::uint8_t* out, int count) {
    TurnRow<false>(g, sx, sy, stepX, stepY, out, count);
}

#ifdef TOLVANE_HAVE_SSE41_PATH
__attribute__((target("sse4.1"))) void TurnRowSse41(const TurnGeometry& g, Fixed sx, Fixed sy, Fixed stepX, Fixed stepY,
                                                    std::uint8_t* out, int count) {
    TurnRow<true>(g, sx, sy, stepX, stepY, out, count);
}
#endif

}  // namespace

namespace {

// The alpha of an image as a grey 24-bit one (alpha in all three bytes), so the colour turn
// can turn it too.
QImage AlphaAsGrey(const QImage& argb) {
    QImage grey(argb.size(), QImage::Format_BGR888);
    if (grey.isNull()) throw Error(QStringLiteral("Not enough memory to rotate the image."));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* out = grey.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) std::memset(out + 3 * x, qAlpha(in[x]), 3);
    }
    return grey;
}

// A turned picture with transparency: the colour turned as any other, its alpha alike with
// the uncovered corners transparent (there is no picture there to show).
QImage TurnFreeWithAlpha(const QImage& argb, double degrees, QColor background) {
    const QImage colour = TurnFree(argb.convertToFormat(QImage::Format_BGR888), degrees, background);
    const QImage alpha = TurnFree(AlphaAsGrey(argb), degrees, Qt::black);
    QImage result = colour.convertToFormat(QImage::Format_ARGB32);
    if (result.isNull()) throw Error(QStringLiteral("Not enough memory to rotate the image."));
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        const std::uint8_t* a = alpha.constScanLine(y);
        for (int x = 0; x < result.width(); ++x) row[x] = (row[x] & 0x00FFFFFFu) | (QRgb(a[3 * x]) << 24);
    }
    return result;
}

}  // namespace

QImage TurnFree(const QImage& input, double degrees, QColor background) {
    if (input.format() == QImage::Format_ARGB32) return TurnFreeWithAlpha(input, degrees, background);
    const QImage image = input.format() == QImage::Format_BGR888 ? input : input.convertToFormat(QImage::Format_BGR888);
    if (image.isNull()) throw Error(QStringLiteral("Not enough memory to rotate the image."));
    const double radians = degrees * (M_PI / 180.0);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const int width = image.width();
    const int height = image.height();
    // The canvas holds the whole turned picture; the small tolerance keeps rounding noise
    // from adding a column.
    const auto span = [](double value) { return std::max(1, int(std::ceil(value - 1e-6))); };
    const QSize size(span(width * std::abs(cosine) + height * std::abs(sine)),
                     span(width * std::abs(sine) + height * std::abs(cosine)));
    QImage result = MakeLike(image, size);

    const TurnGeometry geometry{
        image.constBits(),
        std::size_t(image.bytesPerLine()),
        width,
        height,
        {std::uint8_t(background.blue()), std::uint8_t(background.green()), std::uint8_t(background.red())}};
#ifdef TOLVANE_HAVE_SSE41_PATH
    const RowTurner turnRow = cpu::HasSse41() ? TurnRowSse41 : TurnRowPlain;
#else
    const RowTurner turnRow = TurnRowPlain;
#endif
    const Fixed stepX = ToFixed(cosine);
    const Fixed stepY = ToFixed(sine);
    for (int y = 0; y < size.height(); ++y) {
        // Centre of the target pixel relative to the canvas centre, mapped back into the
        // source by the inverse turn; source pixel centres sit at whole coordinates.
        const double u = 0.5 - size.width() / 2.0;
        const double v = y + 0.5 - size.height() / 2.0;
        const Fixed sx = ToFixed(cosine * u - sine * v + width / 2.0 - 0.5);
        const Fixed sy = ToFixed(sine * u + cosine * v + height / 2.0 - 0.5);
        turnRow(geometry, sx, sy, stepX, stepY, result.scanLine(y), size.width());
    }
    return result;
}

}  // namespace tolvane::imaging::ops::detail
