// Each image operation on a 4000 x 3000 24-bit picture, and a memcpy of the same bytes as
// the floor that the pixel-shuffling operations are measured against.
//
//   ops_bench --benchmark_min_time=1      (peers: see peers.sh beside this file)

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QGuiApplication>
#include <cstring>
#include <vector>

#include "core/imaging/ops/DateStamp.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Resample.h"
#include "core/imaging/ops/Resize.h"
#include "core/imaging/ops/Rotate.h"
#include "core/imaging/ops/Thumbnail.h"
#include "core/imaging/ops/Watermark.h"

namespace ops = tolvane::imaging::ops;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Builds the 4000 x 3000 picture on the first call and keeps it in a function-local static, so
// every benchmark reads the same pixels. The first byte ramps with x, the second with y, and the
// third is a 16-pixel checkerboard of 200 and 40.
const QImage& Picture() {
    static const QImage picture = [] {
        QImage image(kWidth, kHeight, QImage::Format_BGR888);
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                // The largest value is at x = 3999: 3999 * 255 / 4000 = 254, so it fits a uchar,
                // and the int product stays near a million.
                row[3 * x] = uchar(x * 255 / kWidth);
                row[3 * x + 1] = uchar(y * 255 / kHeight);
                // At x = 16, y = 0: 1 + 0 is odd, so 200; at x = 16, y = 16: 1 + 1 is even, so 40.
                row[3 * x + 2] = uchar((x / 16 + y / 16) % 2 ? 200 : 40);
            }
        }
        return image;
    }();
    return picture;
}

void SetBytes(benchmark::State& state) {
    // Throughput is always counted against the source picture's bytes, not the result's. A row is
    // 4000 * 3 = 12000 bytes, already 4-aligned, so each iteration counts 36,000,000 bytes,
    // including for ResizeUp's larger output.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * Picture().sizeInBytes());
}

void Memcpy(benchmark::State& state) {
    const QImage& source = Picture();
    // The target is allocated once outside the loop, so only the copy itself is timed.
    std::vector<uchar> target(source.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(target.data(), source.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
    }
    SetBytes(state);
}

// Each iteration runs the operation on the shared picture and discards the result at the end of
// the iteration, so allocating and freeing the result buffer is part of the measured time.
template <typename Operation>
void Run(benchmark::State& state, Operation operation) {
    for (auto _ : state) {
        QImage result = operation(Picture());
        benchmark::DoNotOptimize(result.constBits());
    }
    SetBytes(state);
}

void ResizeHalf(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::ResizeNearest(i, {2000, 1500}); });
}
void ResizeUp(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::ResizeNearest(i, {5000, 3750}); });
}
void SmoothTo800(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::ResizeSmooth(i, {800, 600}); });
}
void SmoothHalf(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::ResizeSmooth(i, {2000, 1500}); });
}
void SmoothUp(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::ResizeSmooth(i, {5000, 3750}); });
}
void Rotate90(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::RotateImage(i, 90.0); });
}
void Rotate180(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::RotateImage(i, 180.0); });
}
void Rotate270(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::RotateImage(i, 270.0); });
}
void Rotate33(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::RotateImage(i, 33.0); });
}
void MirrorHorizontal(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::MirrorImage(i, ops::MirrorDirection::Horizontal); });
}
void MirrorVertical(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::MirrorImage(i, ops::MirrorDirection::Vertical); });
}
void Thumbnail(benchmark::State& s) {
    Run(s, [](const QImage& i) { return ops::MakeThumbnail(i); });
}

// The stamp and the blend change the image in place, as the run does: no copy per round.
void Stamp(benchmark::State& state) {
    // The deep copy is made before the loop, so the cost of detaching from the shared static
    // picture is not timed.
    QImage image = Picture().copy();
    ops::DateStampParams params;
    params.date = QStringLiteral("2009-05-01");
    params.time = QStringLiteral("10:30:00");
    params.fontFamily = QStringLiteral("DejaVu Sans");
    params.x = 10;
    params.y = 20;
    for (auto _ : state) {
        // The same image is moved in and assigned back each round, so the stamp is drawn again on
        // the previous round's output.
        image = ops::DrawDateStamp(std::move(image), params);
        benchmark::DoNotOptimize(image.constBits());
    }
    SetBytes(state);
}

void BlendFullSize(benchmark::State& state) {
    QImage image = Picture().copy();
    // The mark is the same size as the picture and is placed at 0,0, so the blend covers every
    // pixel.
    const QImage mark = ops::MirrorImage(Picture(), ops::MirrorDirection::Vertical);
    for (auto _ : state) {
        ops::BlendWatermark(image, mark, {0, 0}, 30);
        benchmark::DoNotOptimize(image.constBits());
    }
    SetBytes(state);
}

}  // namespace

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(ResizeHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(ResizeUp)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothTo800)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothUp)->Unit(benchmark::kMillisecond);
BENCHMARK(Rotate90)->Unit(benchmark::kMillisecond);
BENCHMARK(Rotate180)->Unit(benchmark::kMillisecond);
BENCHMARK(Rotate270)->Unit(benchmark::kMillisecond);
BENCHMARK(Rotate33)->Unit(benchmark::kMillisecond);
BENCHMARK(MirrorHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(MirrorVertical)->Unit(benchmark::kMillisecond);
BENCHMARK(Stamp)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(Thumbnail)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // As in tolvane-cli: keep freed frames in the process, so a result buffer is memory
    // already touched rather than fresh pages.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    // An existing QT_QPA_PLATFORM setting is kept. Otherwise offscreen lets the QGuiApplication,
    // which the stamp's text drawing runs under, start without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Builds the picture here, so its cost does not fall into the first benchmark's timing.
    Picture();
    // Initialize reads the benchmark flags, such as --benchmark_min_time, from the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
