// ZSoft PaintBrush reader: run-length coded scanlines, each holding every plane of one row
// in turn. Runs may continue from one scanline into the next, as some writers produce.

#include <cstring>
#include <string>
#include <vector>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/pcx/PcxHeader.h"

namespace tolvane::imaging {

namespace pcx {

// Width and height come from inclusive bounds: xmin 0 with xmax 639 gives 640. They are computed
// in 64 bits, so bounds where the maximum is below the minimum give a size of zero or less, which
// is refused.
Header ParseHeader(Bytes data) {
    if (data.size() < kHeaderSize) throw NeedMoreData();
    const std::uint8_t* h = data.data();
    if (h[0] != kManufacturer) throw CodecError("not a PCX file (bad signature)");
    Header header;
    header.version = h[1];
    // Encoding byte 0 means raw bytes and 1 means run-length coding; any higher value is refused.
    if (h[2] > 1) throw CodecError("unknown PCX encoding " + std::to_string(h[2]));
    header.rle = h[2] == 1;
    header.bitsPerPixel = h[3];
    const int xmin = bytes::Le16(h + 4), ymin = bytes::Le16(h + 6);
    const int xmax = bytes::Le16(h + 8), ymax = bytes::Le16(h + 10);
    header.width = std::int64_t(xmax) - xmin + 1;
    header.height = std::int64_t(ymax) - ymin + 1;
    header.planes = h[65];
    header.bytesPerLine = bytes::Le16(h + 66);
    if (header.width <= 0 || header.height <= 0)
        throw CodecError("invalid image size " + std::to_string(header.width) + " x " + std::to_string(header.height));

    const int bits = header.bitsPerPixel, planes = header.planes;
    if (bits == 1 && planes == 1)
        header.layout = Layout::Bilevel;
    else if (bits == 1 && planes >= 2 && planes <= 4)
        header.layout = Layout::Planar;
    else if ((bits == 2 || bits == 4) && planes == 1)
        header.layout = Layout::Packed;
    else if (bits == 8 && planes == 1)
        header.layout = Layout::Indexed8;
    else if (bits == 8 && (planes == 3 || planes == 4))
        header.layout = Layout::Rgb;  // a fourth plane (alpha) is read and dropped
    else
        throw CodecError("unsupported PCX layout: " + std::to_string(planes) + " planes of " + std::to_string(bits) +
                         " bits");
    // The check is per plane. For example, 640 pixels of 1 bit need (640 + 7) / 8 = 80 bytes, so a
    // bytesPerLine of 79 is refused.
    if (header.bytesPerLine < (header.width * bits + 7) / 8)
        throw CodecError("PCX bytes per line too small for the width");
    return header;
}

// The planar and packed layouts are expanded to one index byte per pixel, so they report 8. RGB
// reports 24 because a fourth plane is dropped.
int WorkingBits(const Header& header) {
    switch (header.layout) {
        case Layout::Bilevel:
            return 1;
        case Layout::Rgb:
            return 24;
        default:
            return 8;
    }
}

}  // namespace pcx

namespace {

using pcx::Layout;

// Hands out the decoded bytes of the run-length stream one scanline at a time.
class ScanlineSource {
public:
    // Reading starts just after the 128-byte header and stops at `end`, which leaves out any
    // trailing palette. Run state is kept between Read calls, so a run that crosses a scanline
    // boundary continues into the next one.
    ScanlineSource(Bytes data, std::size_t end, bool rle) : data_(data), end_(end), rle_(rle) {}

    void Read(std::uint8_t* out, std::size_t count) {
        if (!rle_) {
            if (!bytes::Fits(pos_, count, end_)) throw CodecError("truncated pixel data");
            std::memcpy(out, data_.data() + pos_, count);
            pos_ += count;
            return;
        }
        std::size_t done = 0;
        while (done < count) {
            if (runLeft_ == 0) {
                if (pos_ >= end_) throw CodecError("truncated pixel data");
                const std::uint8_t code = data_[pos_++];
                // A byte with both top bits set holds a count in its low six bits, and the next
                // byte holds the value. For example, 0xC5 0x20 gives five bytes of 0x20. A count
                // of 0 (0xC0) yields nothing, and the next code is read.
                if ((code & 0xC0) == 0xC0) {
                    if (pos_ >= end_) throw CodecError("truncated pixel data");
                    runLeft_ = code & 0x3F;
                    runValue_ = data_[pos_++];
                } else {
                    runLeft_ = 1;
                    runValue_ = code;
                }
            }
            const std::size_t take = std::min<std::size_t>(runLeft_, count - done);
            std::memset(out + done, runValue_, take);
            done += take;
            runLeft_ -= take;
        }
    }

private:
    Bytes data_;
    std::size_t end_;
    bool rle_;
    std::size_t pos_ = pcx::kHeaderSize;
    std::size_t runLeft_ = 0;
    std::uint8_t runValue_ = 0;
};

// The header palette holds 16 three-byte entries starting at offset 16. Every caller asks for at
// most 16 entries, so reads stay inside the 128 bytes that ParseHeader has already checked.
QList<QRgb> HeaderPalette(Bytes data, int count) {
    QList<QRgb> colors;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* c = data.data() + 16 + 3 * i;
        colors.push_back(qRgb(c[0], c[1], c[2]));
    }
    return colors;
}

}  // namespace

void DecodePcx(Bytes data, QImage& target, const DecodeLimits& limits) {
    pcx::Header header;
    try {
        // DecodePcx is given the whole file, so a short header means the file is truncated rather
        // than a request for more data.
        header = pcx::ParseHeader(data);
    } catch (const NeedMoreData&) {
        throw CodecError("the file ends inside its header (truncated)");
    }
    CheckDimensions(header.width, header.height, limits);
    const int width = int(header.width), height = int(header.height);

    std::size_t end = data.size();
    QList<QRgb> colors;
    switch (header.layout) {
        case Layout::Bilevel:
            colors = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
            break;
        case Layout::Planar:
            colors = HeaderPalette(data, 1 << header.planes);
            break;
        case Layout::Packed:
            colors = HeaderPalette(data, 1 << header.bitsPerPixel);
            break;
        case Layout::Indexed8:
            // An 8-bit palette is the last 769 bytes of the file: a 0x0C marker followed by 256
            // RGB triples. Moving `end` to the marker keeps the pixel reader from treating the
            // palette as pixels.
            if (data.size() >= pcx::kHeaderSize + pcx::kTrailingPaletteSize &&
                data[data.size() - pcx::kTrailingPaletteSize] == pcx::kPaletteMarker) {
                end = data.size() - pcx::kTrailingPaletteSize;
                const std::uint8_t* p = data.data() + end + 1;
                for (int i = 0; i < 256; ++i) colors.push_back(qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
            } else {  // no palette at the end: grey levels
                for (int i = 0; i < 256; ++i) colors.push_back(qRgb(i, i, i));
            }
            break;
        case Layout::Rgb:
            break;
    }

    // A run of two bytes yields at most 63: refuse a claim the data cannot meet before
    // allocating for it.
    const std::uint64_t needed =
        std::uint64_t(header.bytesPerLine) * std::uint64_t(header.planes) * std::uint64_t(height);
    // For example, 640 bytes × 3 planes × 480 rows = 921,600 bytes needed. Run-length data of
    // 10,000 bytes can yield at most (5000 + 1) × 63 = 315,063 bytes, so such a file is refused.
    const std::uint64_t stored = end - pcx::kHeaderSize;
    if (needed > (header.rle ? (stored / 2 + 1) * 63 : stored)) throw CodecError("truncated pixel data");

    const int bits = pcx::WorkingBits(header);
    PrepareImage(target, width, height,
                 bits == 1   ? QImage::Format_Mono
                 : bits == 8 ? QImage::Format_Indexed8
                             : QImage::Format_BGR888,
                 limits);
    if (bits != 24) target.setColorTable(colors);

    const std::size_t bpl = std::size_t(header.bytesPerLine);
    // A scanline holds every plane of a row back to back, each plane bytesPerLine bytes long, so
    // plane p starts at p × bpl.
    std::vector<std::uint8_t> scanline(bpl * std::size_t(header.planes));
    ScanlineSource source(data, end, header.rle);
    for (int y = 0; y < height; ++y) {
        source.Read(scanline.data(), scanline.size());
        std::uint8_t* dst = target.scanLine(y);
        const std::uint8_t* s = scanline.data();
        switch (header.layout) {
            case Layout::Bilevel:
                // Format_Mono stores the most significant bit first, as PCX does, and the table
                // maps bit 1 to white. That lets rows be copied as they are.
                std::memcpy(dst, s, std::size_t(width + 7) / 8);
                break;
            case Layout::Indexed8:
                std::memcpy(dst, s, std::size_t(width));
                break;
            case Layout::Packed: {
                const int b = header.bitsPerPixel, perByte = 8 / b, mask = (1 << b) - 1;
                for (int x = 0; x < width; ++x)
                    dst[x] = std::uint8_t((s[x / perByte] >> (8 - b * (x % perByte + 1))) & mask);
                break;
            }
            case Layout::Planar:
                for (int x = 0; x < width; ++x) {
                    int index = 0;
                    // Plane p supplies bit p of the index, so four planes give an index from 0 to
                    // 15 into the header palette.
                    for (int p = 0; p < header.planes; ++p) index |= ((s[p * bpl + x / 8] >> (7 - x % 8)) & 1) << p;
                    dst[x] = std::uint8_t(index);
                }
                break;
            case Layout::Rgb:
                for (int x = 0; x < width; ++x) {
                    // The planes are stored red, green, blue, and BGR888 wants blue first, so
                    // plane 2 goes to byte 0. A fourth plane is never read.
                    dst[3 * x + 0] = s[2 * bpl + x];
                    dst[3 * x + 1] = s[bpl + x];
                    dst[3 * x + 2] = s[x];
                }
                break;
        }
    }
}

ImageInfo ProbePcx(Bytes head) {
    // Unlike DecodePcx, a short header passes NeedMoreData on to the caller so that it can supply
    // more bytes.
    const pcx::Header header = pcx::ParseHeader(head);
    return ImageInfo{int(header.width), int(header.height), pcx::WorkingBits(header)};
}

}  // namespace tolvane::imaging
