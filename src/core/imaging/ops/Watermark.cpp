#include "core/imaging/ops/Watermark.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/imaging/ops/CpuFeatures.h"
#include "core/imaging/ops/PixelLayout.h"
#include "core/imaging/ops/Resample.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tolvane::imaging::ops {

namespace {

// n / 255 for 0 <= n <= 65025 without a division: (n + 1 + (n >> 8)) >> 8 is exact over
// that whole range (every product of two bytes), and the sum stays below 65536.
inline unsigned DivideBy255(unsigned n) { return (n + 1 + (n >> 8)) >> 8; }

// (factor * v) / 255 for every byte v as one high multiply: v * ceil(factor * 65536 / 255)
// >> 16. The multiplier overshoots factor / 255 by less than 1 / 65536, so over v <= 255 the
// product gains less than 255 / 65536 < 1 / 255, the smallest distance from a non-whole
// factor * v / 255 to the next whole number: the floor never changes. Needs factor < 255
// (255 would want 65536); the caller handles weights 0 and 255 as plain keeps and copies.
inline std::uint16_t ByteScale(unsigned factor) { return std::uint16_t((factor * 65536u + 254u) / 255u); }

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) int BlendBytesAvx2(std::uint8_t* image, const std::uint8_t* mark, int count,
                                                   std::uint16_t keepScale, std::uint16_t weightScale) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep16 = _mm256_set1_epi16(short(keepScale));
    const __m256i weight16 = _mm256_set1_epi16(short(weightScale));
    int i = 0;
    // Unpack and pack both work within 128-bit lanes, so the bytes come back in order.
    for (; i + 32 <= count; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(image + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mark + i));
        const __m256i low = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(a, zero), keep16),
                                             _mm256_mulhi_epu16(_mm256_unpacklo_epi8(b, zero), weight16));
        const __m256i high = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(a, zero), keep16),
                                              _mm256_mulhi_epu16(_mm256_unpackhi_epi8(b, zero), weight16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(image + i), _mm256_packus_epi16(low, high));
    }
    return i;
}
#endif

#if defined(__SSE2__)
int BlendBytesSse2(std::uint8_t* image, const std::uint8_t* mark, int count, std::uint16_t keepScale,
                   std::uint16_t weightScale) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(short(keepScale));
    const __m128i weight16 = _mm_set1_epi16(short(weightScale));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mark + i));
        const __m128i low = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(a, zero), keep16),
                                          _mm_mulhi_epu16(_mm_unpacklo_epi8(b, zero), weight16));
        const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(a, zero), keep16),
                                           _mm_mulhi_epu16(_mm_unpackhi_epi8(b, zero), weight16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(image + i), _mm_packus_epi16(low, high));
    }
    return i;
}
#endif

// The widest vector path the processor runs; the next narrower one and then the scalar
// formula finish the row.
int BlendBytesWidest(std::uint8_t* image, const std::uint8_t* mark, int count, std::uint16_t keepScale,
                     std::uint16_t weightScale) {
    int done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (cpu::HasAvx2()) done = BlendBytesAvx2(image, mark, count, keepScale, weightScale);
#endif
#if defined(__SSE2__)
    if (cpu::HasSse2()) done += BlendBytesSse2(image + done, mark + done, count - done, keepScale, weightScale);
#endif
    return done;
}

// Weight is 1..254 here: 0 leaves the row as it is and 255 copies the mark.
void BlendRow(std::uint8_t* image, const std::uint8_t* mark, int count, unsigned weight) {
    const unsigned keep = 255 - weight;
    int i = BlendBytesWidest(image, mark, count, ByteScale(keep), ByteScale(weight));
    for (; i < count; ++i) image[i] = std::uint8_t(DivideBy255(keep * image[i]) + DivideBy255(weight * mark[i]));
}

// BlendWatermark for an origin that may lie left of or above the image: the part of the
// watermark inside it is blended.
void BlendClipped(QImage& image, const QImage& watermark, QPoint origin, int weight) {
    if (origin.x() >= 0 && origin.y() >= 0) {
        BlendWatermark(image, watermark, origin, weight);
        return;
    }
    const QRect inside = QRect(QPoint(0, 0), watermark.size()).intersected(QRect(-origin, image.size()));
    if (inside.isEmpty()) return;
    BlendWatermark(image, watermark.copy(inside), origin + inside.topLeft(), weight);
}

// The first of the tiles that repeat at `step` through `origin`, at or before 0.
int FirstTile(int origin, int step) {
    const int offset = ((origin % step) + step) % step;
    return offset == 0 ? 0 : offset - step;
}

}  // namespace

QImage ScaledWatermark(const QImage& watermark, int imageWidth, const WatermarkParams& params) {
    if (params.scalePercent <= 0 || watermark.isNull()) return watermark;
    const int width = std::max(1, detail::RoundHalfEven(double(imageWidth) * params.scalePercent / 100.0));
    return ResizeSmooth(watermark, QSize(width, -1));
}

QPoint WatermarkOrigin(QSize image, QSize watermark, const WatermarkParams& params) {
    if (params.anchor != Anchor::Custom) return AnchoredOrigin(image, watermark, params.anchor, params.margin);
    QPoint origin(params.x, params.y);
    if (params.placement == WatermarkPlacement::Center)  // C++ division truncates toward zero
        origin = QPoint((image.width() - watermark.width()) / 2, (image.height() - watermark.height()) / 2);
    return QPoint(std::max(0, origin.x()), std::max(0, origin.y()));
}

namespace {

// The working form of a picture a watermark goes onto: 24-bit, or Format_ARGB32 for one with
// transparency, which keeps it. Null when memory runs out.
QImage BlendableForm(const QImage& image) {
    if (image.format() == QImage::Format_BGR888 || image.format() == QImage::Format_ARGB32) return image;
    return image.convertToFormat(QImage::Format_BGR888);
}

}  // namespace

void BlendWatermark(QImage& image, const QImage& watermark, QPoint origin, int weight) {
    if (image.isNull()) return;
    QImage converted = BlendableForm(image);
    if (converted.isNull())  // out of memory: keep the image rather than lose it
        return;
    image = std::move(converted);
    if (watermark.isNull()) return;
    // The mark takes the picture's layout; an opaque mark on a picture with alpha blends its
    // alpha toward opaque by the weight, as it blends the colours.
    const QImage mark = watermark.format() == image.format() ? watermark : watermark.convertToFormat(image.format());
    if (mark.isNull()) return;
    const int pixelBytes = image.format() == QImage::Format_ARGB32 ? 4 : 3;
    const std::int64_t x = std::max(0, origin.x());
    const std::int64_t y = std::max(0, origin.y());
    // The part of the watermark that fits: at most its own size, at most what is left of
    // the image right of and below the origin.
    const std::int64_t columns = std::min<std::int64_t>(mark.width(), image.width() - x);
    const std::int64_t rows = std::min<std::int64_t>(mark.height(), image.height() - y);
    if (columns <= 0 || rows <= 0) return;
    const unsigned w = unsigned(std::clamp(weight, 0, 255));
    if (w == 0)  // (255 * v) / 255 == v: nothing changes
        return;
    std::uint8_t* target = image.bits() + y * image.bytesPerLine() + x * pixelBytes;
    const std::uint8_t* source = mark.constBits();
    for (std::int64_t r = 0; r < rows; ++r) {
        std::uint8_t* row = target + r * image.bytesPerLine();
        const std::uint8_t* markRow = source + r * mark.bytesPerLine();
        if (w == 255)  // (255 * mark) / 255: the mark replaces the image
            std::memcpy(row, markRow, std::size_t(columns) * pixelBytes);
        else
            BlendRow(row, markRow, int(columns * pixelBytes), w);
    }
}

void ApplyWatermark(QImage& image, const QImage& watermark, const WatermarkParams& params) {
    if (image.isNull()) return;
    {  // 24-bit out (or kept transparency), wherever the watermark lands
        QImage converted = BlendableForm(image);
        if (converted.isNull()) return;  // out of memory: keep the image rather than lose it
        image = std::move(converted);
    }
    const QImage mark = ScaledWatermark(watermark, image.width(), params);
    const QPoint origin = WatermarkOrigin(image.size(), mark.size(), params);
    if (!params.tiled || mark.isNull()) {
        BlendClipped(image, mark, origin, params.weight);
        return;
    }
    const QImage tileMark = mark.format() == image.format() ? mark : mark.convertToFormat(image.format());
    const int spacing = std::max(0, params.spacing);
    const int stepX =
        int(std::min<qint64>(qint64(tileMark.width()) + spacing, image.width() + qint64(tileMark.width())));
    const int stepY =
        int(std::min<qint64>(qint64(tileMark.height()) + spacing, image.height() + qint64(tileMark.height())));
    for (int y = FirstTile(origin.y(), stepY); y < image.height(); y += stepY)
        for (int x = FirstTile(origin.x(), stepX); x < image.width(); x += stepX)
            BlendClipped(image, tileMark, QPoint(x, y), params.weight);
}

}  // namespace tolvane::imaging::ops
