/*
 * Turns a resize request into a target size and performs the nearest-neighbour resample.
 * ComputeResizeTarget hands the box modes to ResizeBox and works out WidthHeight and Percentage
 * sizes itself; when the request shrinks only, it runs them through ResolveResampleSize to compare
 * them with the source. The advanced request first loses its fractions through WholeResizeParams.
 * ResizeNearest resolves the size, makes a target of the source's format, and maps each target
 * column and row to a source index. It then copies bits for 1-bit images or whole pixels
 * otherwise, reusing the row above when two target rows share a source row.
 */
#include "core/imaging/ops/Resize.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/imaging/ops/PixelLayout.h"
#include "core/imaging/ops/ResizeBox.h"

namespace tolvane::imaging::ops {

using detail::RoundHalfEven;

namespace {

// H0 x W is formed in 64 bits: a 32-bit product wraps for large images and would turn
// the height negative.
int HeightKeepingRatio(QSize source, std::int64_t width) {
    // A zero-width source has no ratio, so its height is kept. Example: 1200 x 800 with width 600
    // gives 800 x 600 / 1200 = 400.
    if (source.width() == 0) return source.height();
    return RoundHalfEven(double(std::int64_t(source.height()) * width) / source.width());
}

// Example: 25 pixels at 50 percent is 12.5, which rounds to even, so 12.
int Percent(int dimension, std::int64_t percentage) {
    return RoundHalfEven(double(std::int64_t(dimension) * percentage) / 100.0);
}

// Which source column (or row) each of `count` target positions samples: the one under
// the target pixel's centre.
std::vector<int> NearestIndices(int sourceCount, int count) {
    std::vector<int> indices(count);
    const std::int64_t twiceCount = 2 * std::int64_t(count);
    // The index is floor((2i + 1) x sourceCount / 2count), always below sourceCount and
    // nondecreasing in i. Example: 4 source columns into 2 give 1 and 3; 2 into 4 give 0, 0, 1, 1.
    for (int i = 0; i < count; ++i) indices[i] = int(((2 * std::int64_t(i) + 1) * sourceCount) / twiceCount);
    return indices;
}

void ResampleBits(const QImage& source, QImage& target, const std::vector<int>& columns, const std::vector<int>& rows) {
    const bool lsb = detail::IsLsbFirst(source);
    const int width = target.width();
    for (int y = 0; y < target.height(); ++y) {
        std::uint8_t* out = target.scanLine(y);
        // A target row drawn from the same source row as the one above is a copy of it, which
        // skips the per-bit loop when enlarging.
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(out, target.constScanLine(y - 1), target.bytesPerLine());
            continue;
        }
        const std::uint8_t* in = source.constScanLine(rows[y]);
        // WriteBit is only called to set bits here, so the row must start cleared.
        std::memset(out, 0, target.bytesPerLine());
        for (int x = 0; x < width; ++x)
            if (detail::ReadBit(in, columns[x], lsb)) detail::WriteBit(out, x, lsb, true);
    }
}

template <int kBytes>
void ResampleRowFixed(const std::uint8_t* in, std::uint8_t* out, const int* offsets, int count) {
    for (int x = 0; x < count; ++x) std::memcpy(out + x * kBytes, in + offsets[x], kBytes);
}

// 24-bit rows: copying four bytes per pixel is much faster than three; the fourth byte
// is overwritten by the next pixel. `wideCount` pixels may be copied that way (their
// source reads and target writes stay inside the rows); the rest take three bytes.
void ResampleRow24(const std::uint8_t* in, std::uint8_t* out, const int* offsets, int count, int wideCount) {
    int x = 0;
    // Pixels must go left to right: each four-byte copy spills into the next pixel's first byte,
    // which that pixel's own copy then overwrites.
    for (; x < wideCount; ++x) std::memcpy(out + x * 3, in + offsets[x], 4);
    for (; x < count; ++x) std::memcpy(out + x * 3, in + offsets[x], 3);
}

void ResampleBytes(const QImage& source, QImage& target, const std::vector<int>& columns,
                   const std::vector<int>& rows) {
    const int bytes = detail::BytesPerPixel(source);
    const int width = target.width();
    std::vector<int> offsets(width);
    for (int x = 0; x < width; ++x) offsets[x] = columns[x] * bytes;
    int wideCount = 0;
    if (bytes == 3) {
        const std::int64_t sourceRow = source.bytesPerLine();
        const std::int64_t targetRow = target.bytesPerLine();
        // Offsets grow with x because the column indices never decrease. Stopping at the first
        // pixel whose four-byte read or write would pass its row's end therefore leaves every
        // later pixel to the three-byte loop.
        while (wideCount < width && offsets[wideCount] + 4 <= sourceRow && std::int64_t(wideCount) * 3 + 4 <= targetRow)
            ++wideCount;
    }
    const std::size_t rowBytes = std::size_t(width) * bytes;
    for (int y = 0; y < target.height(); ++y) {
        std::uint8_t* out = target.scanLine(y);
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(out, target.constScanLine(y - 1), rowBytes);
            continue;
        }
        const std::uint8_t* in = source.constScanLine(rows[y]);
        switch (bytes) {
            case 1:
                ResampleRowFixed<1>(in, out, offsets.data(), width);
                break;
            case 2:
                ResampleRowFixed<2>(in, out, offsets.data(), width);
                break;
            case 3:
                ResampleRow24(in, out, offsets.data(), width, wideCount);
                break;
            case 4:
                ResampleRowFixed<4>(in, out, offsets.data(), width);
                break;
            // Other whole-byte depths, such as 8-byte pixels, take one memcpy of their full size
            // per pixel.
            default:
                for (int x = 0; x < width; ++x) std::memcpy(out + std::size_t(x) * bytes, in + offsets[x], bytes);
        }
    }
}

}  // namespace

bool ShrinksOnly(const ResizeParams& params) {
    // An explicit setting wins; without one, only the box modes shrink only.
    if (params.shrinkOnly) return *params.shrinkOnly;
    return IsBoxMode(params.mode);
}

QSize ComputeResizeTarget(QSize source, const ResizeParams& params) {
    if (IsBoxMode(params.mode)) return BoxTarget(source, params);
    QSize target;
    if (params.mode == ResizeMode::Percentage)
        target = {Percent(source.width(), params.percentage), Percent(source.height(), params.percentage)};
    else
        target = {params.width, params.preserveRatio ? HeightKeepingRatio(source, params.width) : params.height};
    // An empty source, or a request free to enlarge, is returned unresolved for ResizeNearest to
    // interpret.
    if (!ShrinksOnly(params) || source.isEmpty()) return target;
    // Never larger than the source: a request that keeps the aspect ratio keeps the source as
    // it is once either side would grow; a free width and height are each held to the source's.
    const QSize resolved = ResolveResampleSize(source, target);
    // Example for a 1000 x 500 source: width 1200 with the ratio kept would give 1200 x 600, so
    // the source size stays; a free 1200 x 300 becomes 1000 x 300.
    const bool keepsRatio = params.mode == ResizeMode::Percentage || params.preserveRatio;
    if (keepsRatio) return resolved.width() > source.width() || resolved.height() > source.height() ? source : resolved;
    return resolved.boundedTo(source);
}

ResizeParams WholeResizeParams(const AdvancedResizeParams& params) {
    ResizeParams whole;
    whole.mode = params.mode;
    // WholePart cuts toward zero: 799.9 becomes 799 and -1.5 becomes -1, which ResolveResampleSize
    // then reads as following the aspect ratio.
    whole.width = detail::WholePart(params.width);
    whole.height = detail::WholePart(params.height);
    whole.preserveRatio = params.preserveRatio;
    whole.percentage = detail::WholePart(params.percentage);
    whole.filter = params.filter;
    whole.side = params.side;
    whole.shrinkOnly = params.shrinkOnly;
    return whole;
}

QSize ComputeAdvancedResizeTarget(QSize source, const AdvancedResizeParams& params) {
    return ComputeResizeTarget(source, WholeResizeParams(params));
}

QSize ResolveResampleSize(QSize current, QSize requested) {
    std::int64_t width = requested.width();
    std::int64_t height = requested.height();
    if (width < 0 && height < 0) return current;
    const auto resolve = [](std::int64_t value, int currentValue) {
        // The value is 64-bit, so the absolute value of the most negative int does not overflow.
        return value == 0 ? std::int64_t(currentValue) : std::llabs(value);
    };
    // Example for 1000 x 500: (-1, 250) gives height 250 and width 1000 x 250 / 500 = 500; (-300,
    // 0) goes to the last branch and gives 300 x 500.
    if (width == -1) {
        height = resolve(height, current.height());
        width = current.height() == 0 ? current.width()
                                      : RoundHalfEven(double(current.width()) * double(height) / current.height());
    } else if (height == -1) {
        width = resolve(width, current.width());
        height = current.width() == 0 ? current.height()
                                      : RoundHalfEven(double(current.height()) * double(width) / current.width());
    } else {
        width = resolve(width, current.width());
        height = resolve(height, current.height());
    }
    // Clamping to 1 .. INT32_MAX keeps every dimension at least 1 and within int when converted
    // back.
    const auto fit = [](std::int64_t value) { return int(std::clamp<std::int64_t>(value, 1, INT32_MAX)); };
    return {fit(width), fit(height)};
}

QImage ResizeNearest(const QImage& image, QSize requested) {
    if (image.isNull()) return image;
    const QSize size = ResolveResampleSize(image.size(), requested);
    // An unchanged size returns the input image itself.
    if (size == image.size()) return image;
    // MakeLike keeps the source's format and colour table, so depth and palette carry over to the
    // copy loops below.
    QImage target = detail::MakeLike(image, size);
    const std::vector<int> columns = NearestIndices(image.width(), size.width());
    const std::vector<int> rows = NearestIndices(image.height(), size.height());
    if (image.depth() == 1)
        ResampleBits(image, target, columns, rows);
    else
        ResampleBytes(image, target, columns, rows);
    return target;
}

}  // namespace tolvane::imaging::ops
