#include "core/imaging/ops/Mirror.h"

#include "core/imaging/ops/PixelLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tolvane::imaging::ops {

namespace {

template <int kBytes>
void ReverseRow(const std::uint8_t* in, std::uint8_t* out, int width) {
    const std::uint8_t* from = in + std::size_t(width - 1) * kBytes;
    for (int x = 0; x < width; ++x, from -= kBytes)
        std::memcpy(out + std::size_t(x) * kBytes, from, kBytes);
}

// 24-bit rows move four bytes per pixel: the fourth lands on the next target pixel, which
// is written after it. The first target pixel reads the source row's last pixel and the
// last one writes the row's end, so those two take three bytes.
void ReverseRow24(const std::uint8_t* in, std::uint8_t* out, int width) {
    if (width < 2) {
        ReverseRow<3>(in, out, width);
        return;
    }
    std::memcpy(out, in + std::size_t(width - 1) * 3, 3);
    const std::uint8_t* from = in + std::size_t(width - 2) * 3;
    for (int x = 1; x < width - 1; ++x, from -= 3)
        std::memcpy(out + std::size_t(x) * 3, from, 4);
    std::memcpy(out + std::size_t(width - 1) * 3, in, 3);
}

void ReverseRowBytes(const std::uint8_t* in, std::uint8_t* out, int width, int bytes) {
    for (int x = 0; x < width; ++x)
        std::memcpy(out + std::size_t(x) * bytes, in + std::size_t(width - 1 - x) * bytes, bytes);
}

void ReverseRowBits(const std::uint8_t* in, std::uint8_t* out, int width, int rowBytes, bool lsb) {
    std::memset(out, 0, rowBytes);
    for (int x = 0; x < width; ++x)
        if (detail::ReadBit(in, width - 1 - x, lsb))
            detail::WriteBit(out, x, lsb, true);
}

}  // namespace

QImage MirrorImage(const QImage& image, MirrorDirection direction) {
    return detail::FlipImage(image, direction == MirrorDirection::Horizontal, direction == MirrorDirection::Vertical);
}

namespace detail {

QImage FlipImage(const QImage& image, bool horizontal, bool vertical) {
    if (image.isNull())
        return image;
    QImage result = MakeLike(image, image.size());
    const int width = image.width();
    const int height = image.height();
    const std::size_t rowBytes = std::min<std::size_t>(image.bytesPerLine(), result.bytesPerLine());
    const std::uint8_t* source = image.constBits();
    std::uint8_t* target = result.bits();
    const std::size_t sourceStride = image.bytesPerLine();
    const std::size_t targetStride = result.bytesPerLine();
    if (!horizontal) {
        for (int y = 0; y < height; ++y)
            std::memcpy(target + y * targetStride, source + (vertical ? height - 1 - y : y) * sourceStride, rowBytes);
        return result;
    }
    const int bytes = BytesPerPixel(image);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = source + (vertical ? height - 1 - y : y) * sourceStride;
        std::uint8_t* out = target + y * targetStride;
        switch (bytes) {
        case 0: ReverseRowBits(in, out, width, int(targetStride), IsLsbFirst(image)); break;
        case 1: ReverseRow<1>(in, out, width); break;
        case 2: ReverseRow<2>(in, out, width); break;
        case 3: ReverseRow24(in, out, width); break;
        case 4: ReverseRow<4>(in, out, width); break;
        default: ReverseRowBytes(in, out, width, bytes);
        }
    }
    return result;
}

}  // namespace detail

}  // namespace tolvane::imaging::ops
