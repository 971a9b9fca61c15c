// Pixels of a device-independent bitmap, decoded straight into the rows of the working
// image. Rows are stored bottom-up unless the header's height is negative.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/bmp/Dib.h"

namespace tolvane::imaging::dib {

namespace {

using bytes::Fits;

struct Palette {
    QList<QRgb> colors;
    std::array<std::uint8_t, 256> remap{};  // stored index -> table index (0 beyond the table)
};

Palette ReadPalette(Bytes data, const Header& header, std::size_t pixelOffset) {
    Palette palette;
    const std::uint32_t capacity = 1u << header.bitCount;
    std::uint32_t declared = header.colorsUsed ? std::min(header.colorsUsed, capacity) : capacity;
    // A palette never runs into the pixels or past the end of the file.
    const std::size_t end = pixelOffset > header.paletteOffset ? std::min(pixelOffset, data.size()) : data.size();
    const std::size_t available =
        end > header.paletteOffset ? (end - header.paletteOffset) / header.paletteEntrySize : 0;
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(declared, available));
    palette.colors.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data.data() + header.paletteOffset + i * header.paletteEntrySize;
        palette.colors.push_back(qRgb(entry[2], entry[1], entry[0]));
    }
    if (palette.colors.isEmpty())  // no table at all: read the indexes as grey levels
        for (std::uint32_t i = 0; i < capacity; ++i)
            palette.colors.push_back(
                qRgb(255 * i / (capacity - 1), 255 * i / (capacity - 1), 255 * i / (capacity - 1)));
    for (std::size_t i = 0; i < palette.remap.size(); ++i)
        palette.remap[i] = i < std::size_t(palette.colors.size()) ? std::uint8_t(i) : 0;
    return palette;
}

// One colour channel of a 16 or 32-bit pixel: the bits of its mask, widened to 8 bits by
// repeating them (5 bits abcde -> abcdeabc), so that full scale stays full scale.
class Channel {
public:
    explicit Channel(std::uint32_t mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        mask_ = mask;
        bits_ = std::bit_width(mask >> shift_);
    }
    std::uint32_t Extract(std::uint32_t pixel) const { return (pixel & mask_) >> shift_; }
    std::uint8_t Widen(std::uint32_t value) const {
        if (bits_ == 0) return 0;
        if (bits_ >= 8) return static_cast<std::uint8_t>(value >> (bits_ - 8));
        std::uint32_t wide = 0;
        int have = 0;
        while (have < 8) {
            wide = (wide << bits_) | value;
            have += bits_;
        }
        return static_cast<std::uint8_t>(wide >> (have - 8));
    }
    // A table of every result, for masks narrow enough to tabulate.
    bool Tabulate(std::vector<std::uint8_t>& table) const {
        if (bits_ > 16) return false;
        table.resize(std::size_t(1) << bits_);
        for (std::uint32_t v = 0; v < table.size(); ++v) table[v] = Widen(v);
        return true;
    }

private:
    int shift_ = 0;
    int bits_ = 0;
    std::uint32_t mask_ = 0;
};

class MaskedPixels {
public:
    explicit MaskedPixels(const Header& header)
        : channels_{Channel(header.masks[2]), Channel(header.masks[1]), Channel(header.masks[0])} {
        tabulated_ = true;
        for (int i = 0; i < 3; ++i) tabulated_ = channels_[i].Tabulate(tables_[i]) && tabulated_;
    }
    void Store(std::uint32_t pixel, std::uint8_t* bgr) const {
        if (tabulated_) {
            for (int i = 0; i < 3; ++i) bgr[i] = tables_[i][channels_[i].Extract(pixel)];
        } else {
            for (int i = 0; i < 3; ++i) bgr[i] = channels_[i].Widen(channels_[i].Extract(pixel));
        }
    }

private:
    Channel channels_[3];  // blue, green, red: the order of the working image's bytes
    std::vector<std::uint8_t> tables_[3];
    bool tabulated_ = false;
};

std::int64_t StrideOf(const Header& header) { return ((header.width * header.bitCount + 31) / 32) * 4; }

void DecodeIndexedRow(const std::uint8_t* src, std::uint8_t* dst, int width, int bits, const Palette& palette) {
    if (bits == 8) {
        if (palette.colors.size() == 256) {  // every index is in the table
            std::memcpy(dst, src, std::size_t(width));
            return;
        }
        for (int x = 0; x < width; ++x) dst[x] = palette.remap[src[x]];
        return;
    }
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        dst[x] = palette.remap[(src[x / perByte] >> shift) & mask];
    }
}

// Before anything is allocated: the pixels must all be there (the last row may lack its
// padding).
void CheckUncompressedSize(Bytes data, const Header& header, std::size_t pixelOffset) {
    const std::int64_t rowBytes = (header.width * header.bitCount + 7) / 8;
    if (!Fits(pixelOffset, std::uint64_t(StrideOf(header) * (header.height - 1) + rowBytes), data.size()))
        throw CodecError("truncated pixel data");
}

void DecodeUncompressed(Bytes data, const Header& header, std::size_t pixelOffset, const Palette& palette,
                        QImage& target) {
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    const std::int64_t stride = StrideOf(header);
    const std::int64_t rowBytes = (header.width * header.bitCount + 7) / 8;
    const MaskedPixels masked(header);
    const bool defaultMasks32 = header.bitCount == 32 && header.masks[0] == 0x00FF0000 &&
                                header.masks[1] == 0x0000FF00 && header.masks[2] == 0x000000FF;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* src = data.data() + pixelOffset + std::size_t(row) * std::size_t(stride);
        std::uint8_t* dst = target.scanLine(header.topDown ? row : height - 1 - row);
        switch (header.bitCount) {
            case 1:
                std::memcpy(dst, src, std::size_t(rowBytes));
                break;
            case 2:
            case 4:
            case 8:
                DecodeIndexedRow(src, dst, width, header.bitCount, palette);
                break;
            case 16:
                for (int x = 0; x < width; ++x) masked.Store(bytes::Le16(src + 2 * x), dst + 3 * x);
                break;
            case 24:
                std::memcpy(dst, src, std::size_t(width) * 3);
                break;
            case 32:
                if (defaultMasks32) {
                    for (int x = 0; x < width; ++x) {
                        dst[3 * x + 0] = src[4 * x + 0];
                        dst[3 * x + 1] = src[4 * x + 1];
                        dst[3 * x + 2] = src[4 * x + 2];
                    }
                } else {
                    for (int x = 0; x < width; ++x) masked.Store(bytes::Le32(src + 4 * x), dst + 3 * x);
                }
                break;
        }
    }
}

// RLE8 and RLE4: runs and literal groups, with end-of-line, end-of-bitmap and delta codes.
// Pixels that no code reaches keep index 0; runs that pass the row's end are clipped.
void DecodeRle(Bytes data, const Header& header, std::size_t pixelOffset, const Palette& palette, QImage& target) {
    const std::int64_t width = header.width;
    const std::int64_t height = header.height;
    const bool four = header.compression == Compression::Rle4;
    for (int y = 0; y < height; ++y) std::memset(target.scanLine(y), 0, std::size_t(width));

    std::int64_t x = 0;
    std::int64_t row = 0;  // counted from the first row stored
    std::uint8_t* line = target.scanLine(int(header.topDown ? 0 : height - 1));
    auto moveTo = [&](std::int64_t newRow) {
        row = newRow;
        if (row < height) line = target.scanLine(int(header.topDown ? row : height - 1 - row));
    };
    auto put = [&](std::uint8_t index) {
        if (x < width) line[x] = palette.remap[index];
        x = std::min(x + 1, width);
    };

    const std::size_t size = data.size();
    std::size_t pos = pixelOffset;
    while (row < height) {
        if (!Fits(pos, 2, size)) {
            if (row >= height - 1) return;  // the last row's codes without a closing end-of-bitmap
            throw CodecError("truncated RLE data");
        }
        const std::uint8_t count = data[pos];
        const std::uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < width; ++i) put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            moveTo(row + 1);
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta: move right and up
            if (!Fits(pos, 2, size)) throw CodecError("truncated RLE data");
            x = std::min(x + data[pos], width);
            const std::int64_t up = data[pos + 1];
            pos += 2;
            if (up > 0) moveTo(row + up);
        } else {  // a literal group, padded to an even number of bytes
            const std::size_t groupBytes = four ? (value + 1u) / 2 : value;
            if (!Fits(pos, groupBytes, size)) throw CodecError("truncated RLE data");
            for (int i = 0; i < value && x < width; ++i) {
                const std::uint8_t byte = data[pos + (four ? i / 2 : i)];
                put(four ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
            }
            pos += groupBytes + (groupBytes & 1);
        }
    }
}

}  // namespace

void Decode(Bytes data, const Layout& layout, QImage& target, const DecodeLimits& limits) {
    const Header header = ParseHeader(data, layout);
    CheckDimensions(header.width, header.height, limits);

    std::size_t pixelOffset = header.paletteOffset;
    if (header.bitCount <= 8) {
        const std::uint32_t capacity = 1u << header.bitCount;
        const std::uint32_t declared = header.colorsUsed ? std::min(header.colorsUsed, capacity) : capacity;
        pixelOffset += std::size_t(declared) * header.paletteEntrySize;
    }
    // Trust the container's pixel offset when it points past the header into the file.
    if (layout.pixelOffset && *layout.pixelOffset >= header.paletteOffset && *layout.pixelOffset < data.size())
        pixelOffset = *layout.pixelOffset;

    const bool rle = header.compression == Compression::Rle8 || header.compression == Compression::Rle4;
    if (!rle) CheckUncompressedSize(data, header, pixelOffset);
    const Palette palette = header.bitCount <= 8 ? ReadPalette(data, header, pixelOffset) : Palette{};
    const int bits = WorkingBits(header);
    const QImage::Format format = bits == 1   ? QImage::Format_Mono
                                  : bits == 8 ? QImage::Format_Indexed8
                                              : QImage::Format_BGR888;
    PrepareImage(target, int(header.width), int(header.height), format, limits);
    if (bits == 1) {
        QList<QRgb> colors = palette.colors;
        while (colors.size() < 2) colors.push_back(colors.isEmpty() ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        target.setColorTable(colors);
    } else if (bits == 8) {
        target.setColorTable(palette.colors);
    }

    if (rle)
        DecodeRle(data, header, pixelOffset, palette, target);
    else
        DecodeUncompressed(data, header, pixelOffset, palette, target);
}

}  // namespace tolvane::imaging::dib
