#include "core/imaging/ops/Rotate.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/common/Error.h"
#include "core/imaging/ops/CpuFeatures.h"
#include "core/imaging/ops/FreeTurn.h"
#include "core/imaging/ops/PixelLayout.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tolvane::imaging::ops {

namespace {

// Square tiles keep both the rows read and the rows written of a quarter turn in cache.
constexpr int kTile = 64;

// Quarter turn of a byte-aligned image. Anticlockwise: target (X, Y) = source (W-1-Y, X);
// clockwise: target (X, Y) = source (Y, H-1-X). Each target row of a tile is written in
// one go while the source is walked down a column; the tile keeps those source rows hot.
//
// 24-bit pixels move as four bytes where that stays inside the buffers: the extra byte
// lands on the next target pixel, which is written after it (tiles go left to right).
template <int kBytes>
void TurnBytes(const QImage& image, QImage& result, bool anticlockwise) {
    const int sourceWidth = image.width();
    const int sourceHeight = image.height();
    const std::uint8_t* source = image.constBits();
    const std::ptrdiff_t sourceStride = image.bytesPerLine();
    std::uint8_t* target = result.bits();
    const std::size_t targetStride = result.bytesPerLine();
    const int targetWidth = result.width();
    const int targetHeight = result.height();
    const std::ptrdiff_t step = anticlockwise ? sourceStride : -sourceStride;
    for (int tileY = 0; tileY < targetHeight; tileY += kTile) {
        const int endY = std::min(tileY + kTile, targetHeight);
        for (int tileX = 0; tileX < targetWidth; tileX += kTile) {
            const int endX = std::min(tileX + kTile, targetWidth);
            // The last target column has no next pixel to absorb a fourth byte.
            const int wideEndX = endX == targetWidth ? endX - 1 : endX;
            const std::ptrdiff_t firstRow = anticlockwise ? tileX : sourceHeight - 1 - tileX;
            for (int y = tileY; y < endY; ++y) {
                std::uint8_t* out = target + y * targetStride + std::size_t(tileX) * kBytes;
                const int column = anticlockwise ? sourceWidth - 1 - y : y;
                const std::uint8_t* in = source + std::size_t(column) * kBytes + firstRow * sourceStride;
                int x = tileX;
                // Four bytes read from the last source column could pass the buffer's end.
                if (kBytes == 3 && column < sourceWidth - 1)
                    for (; x < wideEndX; ++x, out += kBytes, in += step) std::memcpy(out, in, 4);
                for (; x < endX; ++x, out += kBytes, in += step) std::memcpy(out, in, kBytes);
            }
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Quarter turn of 24-bit pixels in blocks of 4 x 4: four source rows of four pixels are
// widened to 32-bit lanes, transposed in registers and narrowed into four target rows.
// Tiles of 32 target rows by 256 target columns measured fastest on a 12-megapixel picture:
// wide enough that the target rows are written in long runs, short enough that the source
// rows of a tile stay cached and their pages in the translation buffers. Blocks a vector
// cannot take (a tile's last rows and columns, and sources whose 16-byte load would reach
// past the row's pixels) go pixel by pixel.
constexpr int kTileRows = 32;
constexpr int kTileColumns = 256;

// Four 24-bit pixels from sixteen readable bytes, one per 32-bit lane.
__attribute__((target("ssse3"))) inline __m128i WidenPixels(const std::uint8_t* pixels, __m128i widen) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)), widen);
}

__attribute__((target("ssse3"))) void TurnPixels24Ssse3(const QImage& image, QImage& result, bool anticlockwise) {
    const int sourceWidth = image.width();
    const int sourceHeight = image.height();
    const std::uint8_t* source = image.constBits();
    const std::size_t sourceStride = image.bytesPerLine();
    std::uint8_t* target = result.bits();
    const std::size_t targetStride = result.bytesPerLine();
    const int targetWidth = result.width();
    const int targetHeight = result.height();
    const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i narrow = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // Source row feeding target column x, and source column feeding target row y.
    const auto sourceRow = [&](int x) {
        return source + std::size_t(anticlockwise ? x : sourceHeight - 1 - x) * sourceStride;
    };
    const auto sourceColumn = [&](int y) { return anticlockwise ? sourceWidth - 1 - y : y; };
    const auto copyPixel = [&](int x, int y) {
        std::memcpy(target + std::size_t(y) * targetStride + std::size_t(x) * 3,
                    sourceRow(x) + std::size_t(sourceColumn(y)) * 3, 3);
    };
    // Columns a whole number of blocks covers; the rest go pixel by pixel.
    const int blockWidth = targetWidth - targetWidth % 4;
    for (int tileY = 0; tileY < targetHeight; tileY += kTileRows) {
        const int endY = std::min(tileY + kTileRows, targetHeight);
        for (int tileX = 0; tileX < targetWidth; tileX += kTileColumns) {
            const int endX = std::min(tileX + kTileColumns, targetWidth);
            const int blockEndX = std::min(endX, blockWidth);
            for (int y = tileY; y < endY; y += 4) {
                // The four source columns of target rows y..y+3, lowest first.
                const int firstColumn = anticlockwise ? sourceWidth - 4 - y : y;
                if (y + 4 > endY || std::size_t(firstColumn) * 3 + 16 > std::size_t(sourceWidth) * 3) {
                    for (int row = y; row < std::min(y + 4, endY); ++row)
                        for (int x = tileX; x < endX; ++x) copyPixel(x, row);
                    continue;
                }
                std::uint8_t* rows[4];
                for (int k = 0; k < 4; ++k)  // lane k holds source column firstColumn + k
                    rows[k] = target + std::size_t(anticlockwise ? y + 3 - k : y + k) * targetStride;
                const std::size_t offset = std::size_t(firstColumn) * 3;
                int x = tileX;
                for (; x < blockEndX; x += 4) {
                    const __m128i r0 = WidenPixels(sourceRow(x) + offset, widen);
                    const __m128i r1 = WidenPixels(sourceRow(x + 1) + offset, widen);
                    const __m128i r2 = WidenPixels(sourceRow(x + 2) + offset, widen);
                    const __m128i r3 = WidenPixels(sourceRow(x + 3) + offset, widen);
                    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
                    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
                    const __m128i lanes[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                              _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
                    for (int k = 0; k < 4; ++k) {
                        const __m128i pixels = _mm_shuffle_epi8(lanes[k], narrow);
                        std::uint8_t* out = rows[k] + std::size_t(x) * 3;
                        // The spare four bytes land on pixels x+4 and x+5 of this row, written later.
                        if (x + 6 <= targetWidth) {
                            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
                        } else {
                            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), pixels);
                            const std::uint32_t last = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(pixels, 8)));
                            std::memcpy(out + 8, &last, 4);
                        }
                    }
                }
                for (; x < endX; ++x)
                    for (int k = 0; k < 4; ++k) copyPixel(x, y + k);
            }
        }
    }
}
#endif

void TurnBits(const QImage& image, QImage& result, bool anticlockwise) {
    const bool lsb = detail::IsLsbFirst(image);
    const int sourceWidth = image.width();
    const int sourceHeight = image.height();
    result.fill(0);
    for (int y = 0; y < result.height(); ++y) {
        std::uint8_t* out = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            const bool bit = anticlockwise ? detail::ReadBit(image.constScanLine(x), sourceWidth - 1 - y, lsb)
                                           : detail::ReadBit(image.constScanLine(sourceHeight - 1 - x), y, lsb);
            if (bit) detail::WriteBit(out, x, lsb, true);
        }
    }
}

QImage TurnQuarter(const QImage& image, bool anticlockwise) {
    QImage result = detail::MakeLike(image, image.size().transposed());
    switch (detail::BytesPerPixel(image)) {
        case 0:
            TurnBits(image, result, anticlockwise);
            break;
        case 1:
            TurnBytes<1>(image, result, anticlockwise);
            break;
        case 2:
            TurnBytes<2>(image, result, anticlockwise);
            break;
        case 3:
#if defined(__x86_64__) || defined(__i386__)
            if (cpu::HasSsse3()) {
                TurnPixels24Ssse3(image, result, anticlockwise);
                break;
            }
#endif
            TurnBytes<3>(image, result, anticlockwise);
            break;
        case 4:
            TurnBytes<4>(image, result, anticlockwise);
            break;
        case 8:
            TurnBytes<8>(image, result, anticlockwise);
            break;
        default:
            throw Error(QStringLiteral("Images of %1 bits per pixel cannot be rotated.").arg(image.depth()));
    }
    return result;
}

}  // namespace

double AnticlockwiseAngle(double angle, bool clockwise) { return clockwise ? 360.0 - angle : angle; }

QImage RotateImage(const QImage& image, double anticlockwiseDegrees, QColor background) {
    if (!std::isfinite(anticlockwiseDegrees)) throw Error(QStringLiteral("The rotation angle is not a number."));
    if (image.isNull()) return image;
    double turn = std::fmod(anticlockwiseDegrees, 360.0);
    if (turn < 0) turn += 360.0;
    if (turn == 360.0)  // a tiny negative angle lands here
        turn = 0.0;
    if (turn == 0.0) return image;
    if (turn == 90.0) return TurnQuarter(image, true);
    if (turn == 180.0) return detail::FlipImage(image, true, true);
    if (turn == 270.0) return TurnQuarter(image, false);
    return detail::TurnFree(image, turn, background);
}

QImage RotateImage(const QImage& image, const RotateParams& params) {
    return RotateImage(image, AnticlockwiseAngle(params.angle, params.clockwise), params.background);
}

}  // namespace tolvane::imaging::ops
