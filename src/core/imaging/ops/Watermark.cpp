#include "core/imaging/ops/Watermark.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvane::imaging::ops {

namespace {

// n / 255 for 0 <= n <= 65025 without a division: (n + 1 + (n >> 8)) >> 8 is exact over
// that whole range (every product of two bytes), and the sum stays below 65536.
inline unsigned DivideBy255(unsigned n) { return (n + 1 + (n >> 8)) >> 8; }

#if defined(__SSE2__)
inline __m128i DivideBy255(__m128i n) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, one), _mm_srli_epi16(n, 8)), 8);
}

inline __m128i BlendHalf(__m128i image, __m128i mark, __m128i keep, __m128i weight) {
    return _mm_add_epi16(DivideBy255(_mm_mullo_epi16(image, keep)), DivideBy255(_mm_mullo_epi16(mark, weight)));
}
#endif

void BlendRow(std::uint8_t* image, const std::uint8_t* mark, int count, unsigned weight) {
    const unsigned keep = 255 - weight;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(short(keep));
    const __m128i weight16 = _mm_set1_epi16(short(weight));
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mark + i));
        const __m128i low = BlendHalf(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), keep16, weight16);
        const __m128i high = BlendHalf(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), keep16, weight16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(image + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        image[i] = std::uint8_t(DivideBy255(keep * image[i]) + DivideBy255(weight * mark[i]));
}

}  // namespace

QPoint WatermarkOrigin(QSize image, QSize watermark, const WatermarkParams& params) {
    QPoint origin(params.x, params.y);
    if (params.placement == WatermarkPlacement::Center)  // C++ division truncates toward zero
        origin = QPoint((image.width() - watermark.width()) / 2, (image.height() - watermark.height()) / 2);
    return QPoint(std::max(0, origin.x()), std::max(0, origin.y()));
}

void BlendWatermark(QImage& image, const QImage& watermark, QPoint origin, int weight) {
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_BGR888) {
        QImage converted = image.convertToFormat(QImage::Format_BGR888);
        if (converted.isNull())  // out of memory: keep the image rather than lose it
            return;
        image = std::move(converted);
    }
    if (watermark.isNull())
        return;
    const QImage mark =
        watermark.format() == QImage::Format_BGR888 ? watermark : watermark.convertToFormat(QImage::Format_BGR888);
    if (mark.isNull())
        return;
    const std::int64_t x = std::max(0, origin.x());
    const std::int64_t y = std::max(0, origin.y());
    // The part of the watermark that fits: at most its own size, at most what is left of
    // the image right of and below the origin.
    const std::int64_t columns = std::min<std::int64_t>(mark.width(), image.width() - x);
    const std::int64_t rows = std::min<std::int64_t>(mark.height(), image.height() - y);
    if (columns <= 0 || rows <= 0)
        return;
    const unsigned w = unsigned(std::clamp(weight, 0, 255));
    std::uint8_t* target = image.bits() + y * image.bytesPerLine() + x * 3;
    const std::uint8_t* source = mark.constBits();
    for (std::int64_t r = 0; r < rows; ++r)
        BlendRow(target + r * image.bytesPerLine(), source + r * mark.bytesPerLine(), int(columns * 3), w);
}

void ApplyWatermark(QImage& image, const QImage& watermark, const WatermarkParams& params) {
    BlendWatermark(image, watermark, WatermarkOrigin(image.size(), watermark.size(), params), params.weight);
}

}  // namespace tolvane::imaging::ops
