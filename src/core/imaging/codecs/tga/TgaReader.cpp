// Targa reader: colour-mapped (types 1 and 9), true colour of 15/16/24/32 bits (2 and 10)
// and grey (3 and 11), the odd types run-length coded. The ID field is skipped; the origin
// is bottom-left unless descriptor bit 5 says top-left, and bit 4 flips rows right-to-left.

#include <cstring>
#include <string>
#include <vector>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

using bytes::Fits;
using bytes::Le16;

// Fixed header length. The ID field follows it, then the colour map, then the pixels, in that
// order.
constexpr std::size_t kHeaderSize = 18;

enum class Kind { ColorMapped, TrueColor, Grey };

// The parsed header. mapOffset and pixelOffset are byte offsets from the start of the whole file.
struct Header {
    Kind kind = Kind::TrueColor;
    bool rle = false;
    int pixelBits = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    bool rightToLeft = false;
    bool hasColorMap = false;
    // mapFirst is the index that the first stored map entry answers to. mapLength is how many
    // entries are stored.
    std::uint32_t mapFirst = 0;
    std::uint32_t mapLength = 0;
    int mapEntryBits = 0;
    std::size_t mapOffset = 0;
    std::size_t pixelOffset = 0;
};

// Rounds a bit depth up to whole bytes: 8 gives 1, 15 and 16 give 2, 24 gives 3 and 32 gives 4.
int BytesFor(int bits) { return (bits + 7) / 8; }

// Throws NeedMoreData only when fewer than 18 bytes are given, so a probe on a short head can ask
// for more. Every other fault throws CodecError.
Header ParseHeader(Bytes data) {
    if (data.size() < kHeaderSize) throw NeedMoreData();
    const std::uint8_t* h = data.data();
    Header header;
    const int type = h[2];
    switch (type) {
        case 1:
        case 9:
            header.kind = Kind::ColorMapped;
            break;
        case 2:
        case 10:
            header.kind = Kind::TrueColor;
            break;
        case 3:
        case 11:
            header.kind = Kind::Grey;
            break;
        default:
            throw CodecError("unsupported Targa image type " + std::to_string(type));
    }
    // Of the six accepted types, exactly the run-length ones (9, 10 and 11) are 9 or above.
    header.rle = type >= 9;
    header.hasColorMap = h[1] == 1;
    // Colour map type 0 means no map and 1 means a map. Any higher value rejects the file, even
    // though hasColorMap was already set.
    if (h[1] > 1) throw CodecError("not a Targa file (bad colour map type)");
    header.mapFirst = Le16(h + 3);
    header.mapLength = Le16(h + 5);
    header.mapEntryBits = h[7];
    header.width = Le16(h + 12);
    header.height = Le16(h + 14);
    header.pixelBits = h[16];
    header.rightToLeft = h[17] & 0x10;
    header.topDown = h[17] & 0x20;
    // Le16 never yields a negative value, so this test only catches a stored width or height of 0.
    if (header.width <= 0 || header.height <= 0)
        throw CodecError("invalid image size " + std::to_string(header.width) + " x " + std::to_string(header.height));

    const int bits = header.pixelBits;
    // Colour-mapped images may use 8- or 16-bit indices, grey images 8 or 16 bits, and true colour
    // 15, 16, 24 or 32 bits.
    const bool depthOk = header.kind == Kind::ColorMapped ? (bits == 8 || bits == 16)
                         : header.kind == Kind::Grey      ? (bits == 8 || bits == 16)
                                                          : (bits == 15 || bits == 16 || bits == 24 || bits == 32);
    if (!depthOk) throw CodecError("unsupported Targa pixel depth " + std::to_string(bits));
    if (header.kind == Kind::ColorMapped) {
        // A colour-mapped type needs a map that is both present and non-empty. Its entry size is
        // checked because StoreColor only handles 2-, 3- and 4-byte colours.
        if (!header.hasColorMap || header.mapLength == 0)
            throw CodecError("a colour-mapped Targa file without colour map");
        const int e = header.mapEntryBits;
        if (e != 15 && e != 16 && e != 24 && e != 32)
            throw CodecError("unsupported Targa colour map entry size " + std::to_string(e));
    }
    // h[0] is the length of the ID field, from 0 to 255. For example, a 10-byte ID puts the map at
    // offset 28.
    header.mapOffset = kHeaderSize + h[0];  // after the ID field
    header.pixelOffset = header.mapOffset;
    if (header.hasColorMap)  // present (and skipped) for the other types too
        header.pixelOffset += std::size_t(header.mapLength) * BytesFor(header.mapEntryBits);
    return header;
}

// Gives the depth of the working image, which is also what ProbeTga reports. Grey stays 8-bit and
// 8-bit indices stay indexed. 16-bit indices and all true colour become 24-bit blue-green-red.
int WorkingBits(const Header& header) {
    if (header.kind == Kind::Grey) return 8;
    if (header.kind == Kind::ColorMapped) return header.pixelBits == 8 ? 8 : 24;
    return 24;
}

// Widens 5 bits to 8 by repeating the top bits in the low ones: 31 becomes 255, 16 becomes 132 and
// 0 stays 0.
std::uint8_t Expand5(int v) { return std::uint8_t((v << 3) | (v >> 2)); }

// A 15/16/24/32-bit colour as stored (blue first) -> blue, green, red.
void StoreColor(const std::uint8_t* p, int bytesPerPixel, std::uint8_t* bgr) {
    // A 2-byte pixel holds blue in bits 0–4, green in bits 5–9 and red in bits 10–14. Bit 15 is
    // ignored.
    if (bytesPerPixel == 2) {
        const int v = Le16(p);
        bgr[0] = Expand5(v & 0x1F);
        bgr[1] = Expand5((v >> 5) & 0x1F);
        bgr[2] = Expand5((v >> 10) & 0x1F);
    } else {
        // 24- and 32-bit pixels are already blue, green, red. The fourth byte of a 32-bit pixel is
        // dropped.
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
    }
}

// Hands out the stored pixels one row at a time, unpacking run-length packets, which may
// run on from one row into the next. Data that ends before the last pixel is an error; a
// packet that runs past the last pixel is never asked for beyond it.
class RleRows {
public:
    // pos is the offset of the first packet. pixelSize is the number of bytes in each stored
    // pixel.
    RleRows(Bytes data, std::size_t pos, std::size_t pixelSize) : data_(data), pos_(pos), pixelSize_(pixelSize) {}

    // Fills exactly `pixels` pixels. left_, repeat_ and pos_ carry over between calls, so a packet
    // that is cut at the end of a row continues in the next one.
    void Read(std::uint8_t* row, std::size_t pixels) {
        std::size_t done = 0;
        while (done < pixels) {
            if (left_ == 0) NextPacket();
            // Takes no more than the packet has left and no more than the row still needs.
            const std::size_t take = std::min(left_, pixels - done);
            std::uint8_t* out = row + done * pixelSize_;
            if (repeat_) {
                for (std::size_t i = 0; i < take; ++i)
                    std::memcpy(out + i * pixelSize_, data_.data() + pos_, pixelSize_);
                // The repeated value stays at pos_ until its packet is used up. For example, a run
                // of 5 split 3 and 2 across two rows reads the same bytes both times.
                if (take == left_) pos_ += pixelSize_;
            } else {
                // A raw packet is checked only for the pixels actually taken, so a packet that
                // runs past the last pixel is never read beyond it.
                if (!Fits(pos_, take * pixelSize_, data_.size())) throw CodecError("truncated RLE data");
                std::memcpy(out, data_.data() + pos_, take * pixelSize_);
                pos_ += take * pixelSize_;
            }
            left_ -= take;
            done += take;
        }
    }

private:
    // The count is the low 7 bits plus one, and the top bit marks a repeat. For example, 0x83
    // repeats one pixel 4 times, and 0x05 is followed by 6 literal pixels.
    void NextPacket() {
        if (pos_ >= data_.size()) throw CodecError("truncated RLE data");
        const std::uint8_t code = data_[pos_++];
        left_ = (code & 0x7F) + 1u;
        repeat_ = code & 0x80;
        // The single repeated value is bounds-checked here, once, because Read copies it without
        // checking again.
        if (repeat_ && !Fits(pos_, pixelSize_, data_.size())) throw CodecError("truncated RLE data");
    }

    Bytes data_;
    std::size_t pos_;
    std::size_t pixelSize_;
    // Pixels still owed by the current packet. 0 makes the next Read fetch a new packet first.
    std::size_t left_ = 0;
    bool repeat_ = false;
};

}  // namespace

// Parses the header, checks size and length against the data, builds the map and the working
// image, then converts rows one at a time into their upright scanlines.
void DecodeTga(Bytes data, QImage& target, const DecodeLimits& limits) {
    Header header;
    try {
        // The whole file is given here, so a short header is final and is reported as truncation
        // rather than as a request for more data.
        header = ParseHeader(data);
    } catch (const NeedMoreData&) {
        throw CodecError("the file ends inside its header (truncated)");
    }
    CheckDimensions(header.width, header.height, limits);
    // CheckDimensions has passed, so the int casts below rely on it having rejected sizes an int
    // cannot hold.
    const int width = int(header.width), height = int(header.height);
    // Bytes per stored pixel, or per index for colour-mapped images. For example, 15-bit colour
    // uses 2.
    const int bpp = BytesFor(header.pixelBits);

    // The colour map, as blue-green-red triples.
    std::vector<std::uint8_t> map;
    if (header.kind == Kind::ColorMapped) {
        const int entryBytes = BytesFor(header.mapEntryBits);
        // Fits tests that the map lies wholly inside the data before StoreColor reads any entry.
        if (!Fits(header.mapOffset, std::size_t(header.mapLength) * entryBytes, data.size()))
            throw CodecError("truncated colour map");
        map.resize(std::size_t(header.mapLength) * 3);
        for (std::uint32_t i = 0; i < header.mapLength; ++i)
            StoreColor(data.data() + header.mapOffset + i * entryBytes, entryBytes, map.data() + 3 * i);
    }

    const std::size_t rowBytes = std::size_t(width) * bpp;
    const std::size_t pixelBytes = rowBytes * std::size_t(height);
    if (header.rle) {
        // A packet of 1 + bpp bytes yields at most 128 pixels: refuse a claim the data
        // cannot meet before allocating for it.
        const std::size_t stored = data.size() > header.pixelOffset ? data.size() - header.pixelOffset : 0;
        // For example, 24-bit pixels with 400 stored bytes allow (400/4 + 1) × 128 = 12928 pixels,
        // so a claimed 200 × 100 image is refused.
        if (std::uint64_t(width) * std::uint64_t(height) > std::uint64_t(stored / (1 + bpp) + 1) * 128)
            throw CodecError("truncated RLE data");
    } else if (!Fits(header.pixelOffset, pixelBytes, data.size())) {
        throw CodecError("truncated pixel data");
    }
    // The row buffer is only sized for RLE. Uncompressed rows are read in place from the data.
    std::vector<std::uint8_t> unpackedRow(header.rle ? rowBytes : 0);
    RleRows rleRows(data, header.pixelOffset, std::size_t(bpp));

    const int bits = WorkingBits(header);
    // Grey becomes Grayscale8 and 8-bit indices become Indexed8. 16-bit indices and true colour
    // become BGR888.
    PrepareImage(target, width, height,
                 header.kind == Kind::Grey ? QImage::Format_Grayscale8
                 : bits == 8               ? QImage::Format_Indexed8
                                           : QImage::Format_BGR888,
                 limits);
    // Indexed8 holds byte indices, so the table takes at most the first 256 map entries. qRgb
    // takes red first, so each blue-green-red triple is reversed.
    if (bits == 8 && header.kind == Kind::ColorMapped) {
        QList<QRgb> table;
        const std::uint32_t entries = std::min<std::uint32_t>(header.mapLength, 256);
        for (std::uint32_t i = 0; i < entries; ++i) table.push_back(qRgb(map[3 * i + 2], map[3 * i + 1], map[3 * i]));
        target.setColorTable(table);
    }
    // A stored index selects map entry (index - first); anything outside the map reads as entry 0.
    auto mapEntry = [&](std::uint32_t index) -> std::uint32_t {
        // For example, with mapFirst 16 and mapLength 240, index 20 selects entry 4 and index 3
        // selects entry 0.
        return index >= header.mapFirst && index - header.mapFirst < header.mapLength ? index - header.mapFirst : 0;
    };

    for (int row = 0; row < height; ++row) {
        const std::uint8_t* src = unpackedRow.data();
        if (header.rle)
            rleRows.Read(unpackedRow.data(), std::size_t(width));
        else
            src = data.data() + header.pixelOffset + std::size_t(row) * rowBytes;
        // By default rows are stored bottom-up, so stored row 0 goes to the last scanline.
        std::uint8_t* dst = target.scanLine(header.topDown ? row : height - 1 - row);
        if (header.kind == Kind::Grey) {
            for (int x = 0; x < width; ++x) dst[x] = src[x * bpp];  // 16-bit grey carries alpha in its second byte
        } else if (header.kind == Kind::ColorMapped && bits == 8) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t entry = mapEntry(src[x]);
                // A map entry past 255 has no slot in the colour table, so it shows as index 0.
                dst[x] = std::uint8_t(entry < 256 ? entry : 0);
            }
        } else if (header.kind == Kind::ColorMapped) {
            // 16-bit indices are read little-endian and looked up in the full map, so they have no
            // 256-entry limit.
            for (int x = 0; x < width; ++x) std::memcpy(dst + 3 * x, map.data() + 3 * mapEntry(Le16(src + 2 * x)), 3);
        } else if (bpp == 3) {
            // Stored 24-bit pixels are already in BGR888 byte order, so the row is copied as it
            // is.
            std::memcpy(dst, src, rowBytes);
        } else {
            for (int x = 0; x < width; ++x) StoreColor(src + x * bpp, bpp, dst + 3 * x);
        }
        if (header.rightToLeft) {
            // The working pixel is 1 byte for the 8-bit formats and 3 for BGR888. The row is
            // mirrored by swapping whole pixels from both ends inward.
            const int pixelSize = bits / 8;
            for (int a = 0, b = width - 1; a < b; ++a, --b)
                for (int k = 0; k < pixelSize; ++k) std::swap(dst[a * pixelSize + k], dst[b * pixelSize + k]);
        }
    }
}

// Needs only the first 18 bytes, and NeedMoreData passes through to the caller when fewer are
// given. It reports the working depth, not the stored depth.
ImageInfo ProbeTga(Bytes head) {
    const Header header = ParseHeader(head);
    return ImageInfo{int(header.width), int(header.height), WorkingBits(header)};
}

}  // namespace tolvane::imaging
