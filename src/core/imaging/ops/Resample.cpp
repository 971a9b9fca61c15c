#include "core/imaging/ops/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/common/Error.h"
#include "core/imaging/ops/CpuFeatures.h"
#include "core/imaging/ops/PixelLayout.h"

namespace tolvane::imaging::ops {

namespace {

constexpr double kLobes = 3.0;

double Sinc(double x) {
    if (x == 0.0) return 1.0;
    x *= M_PI;
    return std::sin(x) / x;
}

double Lanczos3(double x) { return std::abs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0.0; }

// 8-bit samples are filtered with weights in fixed point with this many fraction bits. The
// positive weights of a Lanczos-3 kernel add up to less than 1.3 (after clipping at an edge
// too), so a sum of products stays below 255 x 1.3 x 2^22 < 2^31; and a weight of a strong
// reduction (a few hundred taps) still has enough bits to keep the kernel's shape.
constexpr int kFractionBits = 22;

struct Bytes8 {
    using Sample = std::uint8_t;
    using Weight = std::int32_t;
    using Sum = std::int32_t;
    static constexpr Sum kStart = Sum(1) << (kFractionBits - 1);  // rounds the final shift
    static Sample Finish(Sum sum) {
        sum >>= kFractionBits;
        return Sample(sum < 0 ? 0 : sum > 255 ? 255 : sum);
    }
};

struct Words16 {
    using Sample = std::uint16_t;
    using Weight = float;
    using Sum = float;
    static constexpr Sum kStart = 0.5f;
    static Sample Finish(Sum sum) { return Sample(sum <= 0.f ? 0.f : sum >= 65535.f ? 65535.f : sum); }
};

// The taps of one pass: output position i reads count[i] source samples from first[i] on,
// with the weights at weights[i * stride].
template <typename Weight>
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<Weight> weights;
    int stride = 0;
};

template <typename Weight>
Taps<Weight> ComputeTaps(int inSize, int outSize) {
    const double scale = double(inSize) / outSize;
    const double filterScale = std::max(scale, 1.0);
    const double support = kLobes * filterScale;
    Taps<Weight> taps;
    taps.stride = int(std::ceil(support)) * 2 + 1;
    taps.first.resize(outSize);
    taps.count.resize(outSize);
    taps.weights.assign(std::size_t(outSize) * taps.stride, Weight(0));
    std::vector<double> raw(taps.stride);
    for (int i = 0; i < outSize; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::max(int(centre - support + 0.5), 0);
        const int last = std::min(int(centre + support + 0.5), inSize);
        const int count = std::clamp(last - first, 1, taps.stride);
        double sum = 0;
        for (int k = 0; k < count; ++k) {
            raw[k] = Lanczos3((first + k - centre + 0.5) / filterScale);
            sum += raw[k];
        }
        if (sum == 0) sum = 1;
        Weight* weights = taps.weights.data() + std::size_t(i) * taps.stride;
        if constexpr (std::is_floating_point_v<Weight>) {
            for (int k = 0; k < count; ++k) weights[k] = Weight(raw[k] / sum);
        } else {
            // Rounding each weight may leave their total a little off one; the largest takes
            // the difference, so a flat area stays exactly flat.
            constexpr int kOne = 1 << kFractionBits;
            int total = 0;
            int largest = 0;
            for (int k = 0; k < count; ++k) {
                weights[k] = Weight(std::lround(raw[k] / sum * kOne));
                total += weights[k];
                if (weights[k] > weights[largest]) largest = k;
            }
            weights[largest] = Weight(weights[largest] + kOne - total);
        }
        taps.first[i] = first;
        taps.count[i] = count;
    }
    return taps;
}

// Rows of samples: `width` pixels of C samples each.
struct Plane {
    const std::uint8_t* in = nullptr;
    std::uint8_t* out = nullptr;
    qsizetype stride = 0;
};

template <typename T, int C>
[[gnu::always_inline]] inline void FilterAcross(const Plane& in, const Plane& out, int width, int height,
                                                const Taps<typename T::Weight>& taps) {
    using Sample = typename T::Sample;
    using Sum = typename T::Sum;
    for (int y = 0; y < height; ++y) {
        const Sample* __restrict row = reinterpret_cast<const Sample*>(in.in + y * in.stride);
        Sample* __restrict target = reinterpret_cast<Sample*>(out.out + y * out.stride);
        for (int x = 0; x < width; ++x) {
            const typename T::Weight* weights = taps.weights.data() + std::size_t(x) * taps.stride;
            const Sample* pixels = row + std::size_t(taps.first[x]) * C;
            const int count = taps.count[x];
            Sum sums[C];
            for (int c = 0; c < C; ++c) sums[c] = T::kStart;
            for (int k = 0; k < count; ++k)
                for (int c = 0; c < C; ++c) sums[c] += Sum(pixels[k * C + c]) * Sum(weights[k]);
            for (int c = 0; c < C; ++c) target[std::size_t(x) * C + c] = T::Finish(sums[c]);
        }
    }
}

// Each output row is a weighted sum of whole source rows: one long loop per tap over
// contiguous samples, which the compiler turns into vector code.
template <typename T>
[[gnu::always_inline]] inline void FilterDown(const Plane& in, const Plane& out, int samples, int height,
                                              const Taps<typename T::Weight>& taps) {
    using Sample = typename T::Sample;
    using Sum = typename T::Sum;
    std::vector<Sum> buffer(static_cast<std::size_t>(samples));
    Sum* __restrict sums = buffer.data();
    for (int y = 0; y < height; ++y) {
        const typename T::Weight* weights = taps.weights.data() + std::size_t(y) * taps.stride;
        for (int i = 0; i < samples; ++i) sums[i] = T::kStart;
        for (int k = 0; k < taps.count[y]; ++k) {
            const Sample* __restrict row = reinterpret_cast<const Sample*>(in.in + (taps.first[y] + k) * in.stride);
            const Sum weight = Sum(weights[k]);
            for (int i = 0; i < samples; ++i) sums[i] += Sum(row[i]) * weight;
        }
        Sample* __restrict target = reinterpret_cast<Sample*>(out.out + y * out.stride);
        for (int i = 0; i < samples; ++i) target[i] = T::Finish(sums[i]);
    }
}

// The same loops compiled twice: for the baseline instruction set and for AVX2.
template <typename T, int C>
void AcrossPlain(const Plane& in, const Plane& out, int width, int height, const Taps<typename T::Weight>& taps) {
    FilterAcross<T, C>(in, out, width, height, taps);
}
template <typename T>
void DownPlain(const Plane& in, const Plane& out, int samples, int height, const Taps<typename T::Weight>& taps) {
    FilterDown<T>(in, out, samples, height, taps);
}

#if defined(__x86_64__) || defined(__i386__)
template <typename T, int C>
__attribute__((target("avx2"))) void AcrossAvx2(const Plane& in, const Plane& out, int width, int height,
                                                const Taps<typename T::Weight>& taps) {
    FilterAcross<T, C>(in, out, width, height, taps);
}
template <typename T>
__attribute__((target("avx2"))) void DownAvx2(const Plane& in, const Plane& out, int samples, int height,
                                              const Taps<typename T::Weight>& taps) {
    FilterDown<T>(in, out, samples, height, taps);
}
#endif

template <typename T, int C>
void PassAcross(const QImage& source, QImage& target) {
    const auto taps = ComputeTaps<typename T::Weight>(source.width(), target.width());
    const Plane in{source.constBits(), nullptr, source.bytesPerLine()};
    const Plane out{nullptr, target.bits(), target.bytesPerLine()};
#if defined(__x86_64__) || defined(__i386__)
    if (cpu::HasAvx2()) return AcrossAvx2<T, C>(in, out, target.width(), target.height(), taps);
#endif
    AcrossPlain<T, C>(in, out, target.width(), target.height(), taps);
}

template <typename T, int C>
void PassDown(const QImage& source, QImage& target) {
    const auto taps = ComputeTaps<typename T::Weight>(source.height(), target.height());
    const Plane in{source.constBits(), nullptr, source.bytesPerLine()};
    const Plane out{nullptr, target.bits(), target.bytesPerLine()};
    const int samples = target.width() * C;
#if defined(__x86_64__) || defined(__i386__)
    if (cpu::HasAvx2()) return DownAvx2<T>(in, out, samples, target.height(), taps);
#endif
    DownPlain<T>(in, out, samples, target.height(), taps);
}

// Both passes. A reduction in height goes down first: the pass across, the slower one, then
// works on the fewer rows. Otherwise across goes first. Either way the intermediate image is
// no larger than the source or the result.
template <typename T, int C>
QImage Resample(const QImage& image, QSize size) {
    QImage result = detail::MakeLike(image, size);
    const bool across = size.width() != image.width();
    const bool down = size.height() != image.height();
    if (across && down) {
        const bool acrossFirst = size.height() >= image.height();
        QImage middle = detail::MakeLike(
            image, acrossFirst ? QSize(size.width(), image.height()) : QSize(image.width(), size.height()));
        if (acrossFirst) {
            PassAcross<T, C>(image, middle);
            PassDown<T, C>(middle, result);
        } else {
            PassDown<T, C>(image, middle);
            PassAcross<T, C>(middle, result);
        }
    } else if (across) {
        PassAcross<T, C>(image, result);
    } else {
        PassDown<T, C>(image, result);
    }
    return result;
}

// The negative lobes may lift a colour above its pixel's alpha, which is no premultiplied
// colour at all; it is brought back to the alpha.
void ClampToAlpha(QImage& image) {
    const int alphaByte = image.format() == QImage::Format_ARGB32_Premultiplied && Q_BYTE_ORDER == Q_BIG_ENDIAN ? 0 : 3;
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const std::uint8_t alpha = pixel[alphaByte];
            for (int c = 0; c < 4; ++c) pixel[c] = std::min(pixel[c], alpha);
        }
    }
}

// The format a palette or 1-bit image is filtered in: grey when the table is all opaque
// greys, with alpha when it holds transparency, else 24-bit.
QImage::Format FormatForTable(const QImage& image) {
    bool grey = true;
    for (const QRgb colour : image.colorTable()) {
        if (qAlpha(colour) != 255) return QImage::Format_ARGB32;
        grey = grey && qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour);
    }
    return grey ? QImage::Format_Grayscale8 : QImage::Format_BGR888;
}

QImage Converted(const QImage& image, QImage::Format format) {
    QImage converted = image.convertToFormat(format);
    if (converted.isNull())
        throw Error(
            QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(image.width()).arg(image.height()));
    return converted;
}

}  // namespace

QImage ResizeSmooth(const QImage& image, QSize requested) {
    if (image.isNull()) return image;
    const QSize size = ResolveResampleSize(image.size(), requested);
    if (size == image.size()) return image;
    detail::CheckResultSize(size);  // before any conversion of the source
    switch (image.format()) {
        case QImage::Format_Grayscale8:
            return Resample<Bytes8, 1>(image, size);
        case QImage::Format_BGR888:
        case QImage::Format_RGB888:
            return Resample<Bytes8, 3>(image, size);
        case QImage::Format_RGB32:
        case QImage::Format_RGBX8888:
            return Resample<Bytes8, 4>(image, size);
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBA8888_Premultiplied: {
            QImage result = Resample<Bytes8, 4>(image, size);
            ClampToAlpha(result);
            return result;
        }
        case QImage::Format_ARGB32:
            return Converted(ResizeSmooth(Converted(image, QImage::Format_ARGB32_Premultiplied), size),
                             QImage::Format_ARGB32);
        case QImage::Format_RGBA8888:
            return Converted(ResizeSmooth(Converted(image, QImage::Format_RGBA8888_Premultiplied), size),
                             QImage::Format_RGBA8888);
        case QImage::Format_Grayscale16:
            return Resample<Words16, 1>(image, size);
        case QImage::Format_Indexed8:
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return ResizeSmooth(Converted(image, FormatForTable(image)), size);
        default:
            return ResizeSmooth(
                Converted(image, image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32), size);
    }
}

QImage ResizeImage(const QImage& image, QSize requested, ResampleFilter filter) {
    return filter == ResampleFilter::Smooth ? ResizeSmooth(image, requested) : ResizeNearest(image, requested);
}

}  // namespace tolvane::imaging::ops
