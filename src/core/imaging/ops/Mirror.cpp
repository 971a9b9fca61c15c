#include "core/imaging/ops/Mirror.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/imaging/ops/CpuFeatures.h"
#include "core/imaging/ops/PixelLayout.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tolvane::imaging::ops {

namespace {

template <int kBytes>
void ReverseRow(const std::uint8_t* in, std::uint8_t* out, int width) {
    const std::uint8_t* from = in + std::size_t(width - 1) * kBytes;
    for (int x = 0; x < width; ++x, from -= kBytes) std::memcpy(out + std::size_t(x) * kBytes, from, kBytes);
}

#if defined(__x86_64__) || defined(__i386__)
// Five 24-bit pixels reversed by one byte shuffle: out byte j of pixel j / 3 comes from
// pixel 4 - j / 3 of the same sixteen bytes; the sixteenth byte is left as zero.
__attribute__((target("ssse3"))) int ReverseFivesSsse3(const std::uint8_t* in, std::uint8_t* out, int width) {
    const __m128i order = _mm_setr_epi8(12, 13, 14, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2, -1);
    int x = 1;
    // Target pixels x..x+4 come from source pixels width-5-x..width-1-x. The sixteen bytes
    // read end one byte into source pixel width-x (x >= 1 keeps that inside the row); the
    // sixteen written end one byte into target pixel x+5, which a later store rewrites.
    for (; x + 6 <= width; x += 5) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + std::size_t(width - 5 - x) * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(x) * 3), _mm_shuffle_epi8(pixels, order));
    }
    return x;
}
#endif

// 24-bit rows move four bytes per pixel: the fourth lands on the next target pixel, which
// is written after it. The first target pixel reads the source row's last pixel and the
// last one writes the row's end, so those two take three bytes. Where the processor has a
// byte shuffle, the middle goes five pixels at a time.
void ReverseRow24(const std::uint8_t* in, std::uint8_t* out, int width) {
    if (width < 2) {
        ReverseRow<3>(in, out, width);
        return;
    }
    std::memcpy(out, in + std::size_t(width - 1) * 3, 3);
    int x = 1;
#if defined(__x86_64__) || defined(__i386__)
    if (cpu::HasSsse3()) x = ReverseFivesSsse3(in, out, width);
#endif
    const std::uint8_t* from = in + std::size_t(width - 1 - x) * 3;
    for (; x < width - 1; ++x, from -= 3) std::memcpy(out + std::size_t(x) * 3, from, 4);
    std::memcpy(out + std::size_t(width - 1) * 3, in, 3);
}

void ReverseRowBytes(const std::uint8_t* in, std::uint8_t* out, int width, int bytes) {
    for (int x = 0; x < width; ++x)
        std::memcpy(out + std::size_t(x) * bytes, in + std::size_t(width - 1 - x) * bytes, bytes);
}

void ReverseRowBits(const std::uint8_t* in, std::uint8_t* out, int width, int rowBytes, bool lsb) {
    std::memset(out, 0, rowBytes);
    for (int x = 0; x < width; ++x)
        if (detail::ReadBit(in, width - 1 - x, lsb)) detail::WriteBit(out, x, lsb, true);
}

// Writes row `in` of `image`'s layout reversed into `out`.
void ReverseRowOf(const QImage& image, const std::uint8_t* in, std::uint8_t* out, int rowBytes) {
    const int width = image.width();
    switch (detail::BytesPerPixel(image)) {
        case 0:
            return ReverseRowBits(in, out, width, rowBytes, detail::IsLsbFirst(image));
        case 1:
            return ReverseRow<1>(in, out, width);
        case 2:
            return ReverseRow<2>(in, out, width);
        case 3:
            return ReverseRow24(in, out, width);
        case 4:
            return ReverseRow<4>(in, out, width);
        default:
            return ReverseRowBytes(in, out, width, detail::BytesPerPixel(image));
    }
}

}  // namespace

QImage MirrorImage(const QImage& image, MirrorDirection direction) {
    return detail::FlipImage(image, direction == MirrorDirection::Horizontal, direction == MirrorDirection::Vertical);
}

void MirrorInPlace(QImage& image, MirrorDirection direction) {
    if (image.isNull()) return;
    if (!image.isDetached()) {  // shared: the copy a detach would make is the result's room
        image = MirrorImage(image, direction);
        return;
    }
    const int height = image.height();
    const std::size_t stride = image.bytesPerLine();
    std::uint8_t* bits = image.bits();
    std::vector<std::uint8_t> row(stride);
    if (direction == MirrorDirection::Horizontal) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* line = bits + y * stride;
            std::memcpy(row.data(), line, stride);
            ReverseRowOf(image, row.data(), line, int(stride));
        }
        return;
    }
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = bits + y * stride;
        std::uint8_t* bottom = bits + (height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
}

namespace detail {

QImage FlipImage(const QImage& image, bool horizontal, bool vertical) {
    if (image.isNull()) return image;
    QImage result = MakeLike(image, image.size());
    const int height = image.height();
    const std::size_t rowBytes = std::min<std::size_t>(image.bytesPerLine(), result.bytesPerLine());
    const std::uint8_t* source = image.constBits();
    std::uint8_t* target = result.bits();
    const std::size_t sourceStride = image.bytesPerLine();
    const std::size_t targetStride = result.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = source + (vertical ? height - 1 - y : y) * sourceStride;
        std::uint8_t* out = target + y * targetStride;
        if (horizontal)
            ReverseRowOf(image, in, out, int(targetStride));
        else
            std::memcpy(out, in, rowBytes);
    }
    return result;
}

}  // namespace detail

}  // namespace tolvane::imaging::ops
