/*
 * Maps a 24-bit BGR image to at most 256 palette indexes. QuantizeToPalette first tries the exact
 * route: it numbers colours in order of first appearance and gives up once a 257th colour shows
 * up. Otherwise it builds a histogram of 32 levels per channel and cuts it into at most 256 boxes
 * by repeated median splits. Each box's mean colour becomes a palette entry, and Floyd-Steinberg
 * dithering maps every pixel to its nearest entry through a cache. The same PalettedImage is
 * shared by both routes: a failed exact pass leaves a partial table and indexes, which the
 * fallback replaces and overwrites.
 */
#include "core/imaging/codecs/gif/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <queue>
#include <unordered_map>

namespace tolvane::imaging {

namespace {

constexpr int kMaxColors = 256;

// Colours packed as 0xRRGGBB.
inline std::uint32_t PixelAt(const std::uint8_t* bgr) {
    // Bytes arrive as blue, green, red, so bgr[2] is red: bytes {10, 20, 30} pack to 0x1E140A.
    return (std::uint32_t(bgr[2]) << 16) | (std::uint32_t(bgr[1]) << 8) | bgr[0];
}

// The exact palette, or false when the image has more than 256 colours.
bool TryExactPalette(const QImage& bgr, PalettedImage& out) {
    std::unordered_map<std::uint32_t, std::uint8_t> indexOfColor;
    indexOfColor.reserve(kMaxColors * 2);
    // No packed 24-bit colour can equal this, so the first pixel always goes through the map.
    std::uint32_t lastColor = 0xFFFFFFFFu;
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = bgr.constScanLine(y);
        std::uint8_t* dst = out.indexes.data() + static_cast<size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            const std::uint32_t color = PixelAt(row + 3 * x);
            // A run of one colour reuses the previous index and skips the hash lookup.
            if (color != lastColor) {
                // The index argument is the map size before insertion, so colours are numbered 0,
                // 1, 2… in order of first appearance.
                auto [it, added] = indexOfColor.try_emplace(color, static_cast<std::uint8_t>(indexOfColor.size()));
                if (added) {
                    // The 257th distinct colour aborts at once, before its wrapped index is used
                    // or a 257th entry is appended.
                    if (indexOfColor.size() > kMaxColors) return false;
                    out.table.append(qRgb(int(color >> 16), int((color >> 8) & 0xFF), int(color & 0xFF)));
                }
                lastColor = color;
                lastIndex = it->second;
            }
            dst[x] = lastIndex;
        }
    }
    return true;
}

// Histogram at 5 bits a channel, keeping exact sums so palette colours are true means.
struct Bin {
    std::uint32_t count = 0;
    std::uint64_t red = 0, green = 0, blue = 0;
};
constexpr int kBits = 5;
// 32 levels a channel, so the histogram has 32 * 32 * 32 = 32768 bins.
constexpr int kSide = 1 << kBits;
// Red takes the high bits: (1, 2, 3) gives 1024 + 64 + 3 = 1091.
inline int BinIndex(int r, int g, int b) { return (r << (2 * kBits)) | (g << kBits) | b; }

struct Box {
    std::array<int, 3> low{0, 0, 0}, high{kSide - 1, kSide - 1, kSide - 1};  // inclusive, per channel
    std::uint64_t population = 0;
};

// Tightens the box to the smallest bounds that still hold non-empty bins and recounts its
// population. A box with no pixels keeps its old bounds and gets population 0.
void Shrink(Box& box, const std::vector<Bin>& bins) {
    // Bounds start outside the valid range, so the first non-empty bin sets both ends.
    std::array<int, 3> low{kSide, kSide, kSide}, high{-1, -1, -1};
    std::uint64_t population = 0;
    for (int r = box.low[0]; r <= box.high[0]; ++r)
        for (int g = box.low[1]; g <= box.high[1]; ++g)
            for (int b = box.low[2]; b <= box.high[2]; ++b) {
                const std::uint32_t n = bins[BinIndex(r, g, b)].count;
                if (!n) continue;
                population += n;
                const int c[3] = {r, g, b};
                for (int i = 0; i < 3; ++i) {
                    low[i] = std::min(low[i], c[i]);
                    high[i] = std::max(high[i], c[i]);
                }
            }
    box.population = population;
    if (population) {
        box.low = low;
        box.high = high;
    }
}

// Ties keep the earlier axis, so red beats green and green beats blue on equal spans.
int LongestAxis(const Box& box) {
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (box.high[i] - box.low[i] > box.high[axis] - box.low[axis]) axis = i;
    return axis;
}

// Splits at the population median of the longest axis. Returns false when the box is one bin.
bool Split(const Box& box, const std::vector<Bin>& bins, Box& first, Box& second) {
    const int axis = LongestAxis(box);
    // Zero span on the longest axis means every span is zero, so the box is a single bin.
    if (box.high[axis] == box.low[axis]) return false;
    std::vector<std::uint64_t> slice(kSide, 0);
    for (int r = box.low[0]; r <= box.high[0]; ++r)
        for (int g = box.low[1]; g <= box.high[1]; ++g)
            for (int b = box.low[2]; b <= box.high[2]; ++b) {
                const int c[3] = {r, g, b};
                slice[c[axis]] += bins[BinIndex(r, g, b)].count;
            }
    std::uint64_t running = 0;
    int cut = box.low[axis];
    // The loop stops before high, so cut is at most high - 1 and the second half keeps at least
    // its top slice. With slices 5, 1, 4 and population 10, the first step reaches 5 * 2 >= 10 and
    // cuts after the first slice.
    for (int v = box.low[axis]; v < box.high[axis]; ++v) {
        running += slice[v];
        cut = v;
        if (running * 2 >= box.population) break;
    }
    first = box;
    second = box;
    first.high[axis] = cut;
    second.low[axis] = cut + 1;
    Shrink(first, bins);
    Shrink(second, bins);
    // When either half holds no pixels, the caller keeps the box whole instead.
    return first.population && second.population;
}

QRgb MeanColor(const Box& box, const std::vector<Bin>& bins) {
    std::uint64_t n = 0, red = 0, green = 0, blue = 0;
    for (int r = box.low[0]; r <= box.high[0]; ++r)
        for (int g = box.low[1]; g <= box.high[1]; ++g)
            for (int b = box.low[2]; b <= box.high[2]; ++b) {
                const Bin& bin = bins[BinIndex(r, g, b)];
                n += bin.count;
                red += bin.red;
                green += bin.green;
                blue += bin.blue;
            }
    // A box with no pixels yields black.
    if (!n) return qRgb(0, 0, 0);
    // Rounds half up: a red sum of 7 over 2 pixels gives (7 + 1) / 2 = 4.
    return qRgb(int((red + n / 2) / n), int((green + n / 2) / n), int((blue + n / 2) / n));
}

QVector<QRgb> MedianCutPalette(const QImage& bgr) {
    std::vector<Bin> bins(kSide * kSide * kSide);
    for (int y = 0; y < bgr.height(); ++y) {
        const std::uint8_t* p = bgr.constScanLine(y);
        for (int x = 0; x < bgr.width(); ++x, p += 3) {
            // The top five bits of each channel pick the bin, while the full 8-bit values are
            // summed, so means use the original colours and not bin centres.
            Bin& bin = bins[BinIndex(p[2] >> (8 - kBits), p[1] >> (8 - kBits), p[0] >> (8 - kBits))];
            ++bin.count;
            bin.red += p[2];
            bin.green += p[1];
            bin.blue += p[0];
        }
    }
    // Split the box that holds the most pixels times its longest side, until 256 boxes.
    auto weight = [](const Box& b) {
        const int axis = LongestAxis(b);
        // Weight is zero for an empty box or a single bin, and such boxes are never split.
        return b.population * std::uint64_t(b.high[axis] - b.low[axis]);
    };
    auto lighter = [&](const Box& a, const Box& b) { return weight(a) < weight(b); };
    // Max-heap on weight, so top() is the heaviest box.
    std::priority_queue<Box, std::vector<Box>, decltype(lighter)> queue(lighter);
    std::vector<Box> done;
    Box all;
    Shrink(all, bins);
    queue.push(all);
    // Each successful split adds exactly one box to the total, so stopping when queued plus done
    // reaches 256 caps the palette at 256 entries.
    while (!queue.empty() && queue.size() + done.size() < kMaxColors) {
        const Box box = queue.top();
        queue.pop();
        Box first, second;
        // Boxes that cannot be split are final and no longer compete.
        if (weight(box) == 0 || !Split(box, bins, first, second)) {
            done.push_back(box);
            continue;
        }
        queue.push(first);
        queue.push(second);
    }
    // Boxes still queued at the cap also become palette entries.
    while (!queue.empty()) {
        done.push_back(queue.top());
        queue.pop();
    }
    QVector<QRgb> table;
    for (const Box& box : done) table.append(MeanColor(box, bins));
    return table;
}

// Nearest palette entry, cached per 6-bit-a-channel cell.
class NearestColor {
public:
    // 2^18 cache cells, one per 6-bit-a-channel triple, with -1 meaning not yet searched. The
    // table is held by reference, so it must outlive this object.
    explicit NearestColor(const QVector<QRgb>& table) : table_(table), cache_(1 << 18, -1) {}

    std::uint8_t operator()(int r, int g, int b) {
        // Drops the low two bits of each channel: (255, 0, 7) falls in cell (63 << 12) | 1. Every
        // colour in a cell reuses the answer found for the first one looked up.
        std::int16_t& slot = cache_[((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2)];
        if (slot < 0) slot = static_cast<std::int16_t>(Search(r, g, b));
        return static_cast<std::uint8_t>(slot);
    }

private:
    int Search(int r, int g, int b) const {
        // Starting at INT32_MAX lets the first entry always win; an empty table yields 0.
        int best = 0, bestDistance = INT32_MAX;
        for (int i = 0; i < table_.size(); ++i) {
            const int dr = qRed(table_[i]) - r, dg = qGreen(table_[i]) - g, db = qBlue(table_[i]) - b;
            // Green differences weigh 4, red 2 and blue 1. On equal distance, the lower index is
            // kept.
            const int distance = 2 * dr * dr + 4 * dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    }

    const QVector<QRgb>& table_;
    std::vector<std::int16_t> cache_;
};

void DitherFloydSteinberg(const QImage& bgr, PalettedImage& out) {
    NearestColor nearest(out.table);
    const int width = out.width;
    // Errors of the current and next row, in 1/16 units, three channels, one pixel of
    // margin on each side.
    std::vector<int> current(3 * (width + 2), 0), next(3 * (width + 2), 0);
    for (int y = 0; y < out.height; ++y) {
        // Cleared before each row so errors from two rows back do not carry over after the swap.
        std::fill(next.begin(), next.end(), 0);
        const std::uint8_t* p = bgr.constScanLine(y);
        std::uint8_t* dst = out.indexes.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x, p += 3) {
            // The one-pixel margin shifts slots by one, so writes for x - 1 and x + 1 stay inside
            // the buffer at both edges.
            int* e = &current[3 * (x + 1)];
            // Errors are kept in sixteenths and divided back with truncation: value 100 with error
            // -40 becomes 100 - 2 = 98, clamped to 0..255.
            const int want[3] = {std::clamp(p[2] + e[0] / 16, 0, 255), std::clamp(p[1] + e[1] / 16, 0, 255),
                                 std::clamp(p[0] + e[2] / 16, 0, 255)};
            const std::uint8_t index = nearest(want[0], want[1], want[2]);
            dst[x] = index;
            const QRgb got = out.table[index];
            const int error[3] = {want[0] - qRed(got), want[1] - qGreen(got), want[2] - qBlue(got)};
            int* below = &next[3 * (x + 1)];
            for (int c = 0; c < 3; ++c) {
                // Standard Floyd-Steinberg weights 7, 3, 5 and 1 out of 16: right on this row,
                // then below-left, below and below-right on the next row.
                e[3 + c] += error[c] * 7;
                below[-3 + c] += error[c] * 3;
                below[c] += error[c] * 5;
                below[3 + c] += error[c];
            }
        }
        // The errors gathered for the next row become the current ones.
        std::swap(current, next);
    }
}

}  // namespace

PalettedImage QuantizeToPalette(const QImage& bgr) {
    PalettedImage out;
    out.width = bgr.width();
    out.height = bgr.height();
    // Both routes write rows in place, so the index buffer is sized first.
    out.indexes.resize(static_cast<size_t>(out.width) * out.height);
    // When the image has at most 256 colours, the exact table and indexes are returned without
    // dithering.
    if (TryExactPalette(bgr, out)) return out;
    out.table = MedianCutPalette(bgr);
    DitherFloydSteinberg(bgr, out);
    return out;
}

}  // namespace tolvane::imaging
