/*
 * Reads and checks the bitmap header found at layout.headerOffset, covering the 12-byte oldest
 * header, OS/2 v2 headers and the Windows info header with its later sizes. Only the first 52
 * bytes of a newer header are read. The compression code is mapped with OS/2's different meanings.
 * Bit-field masks are found inside the header, after it, or replaced by defaults. paletteOffset is
 * then set past the header and any masks for the pixel decoder. NeedMoreData means the span is too
 * short, CodecError that the header is invalid or unsupported.
 */
#include <string>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/bmp/Dib.h"

namespace tolvane::imaging::dib {

namespace {

using bytes::Fits;
using bytes::Le16;
using bytes::Le32;
using bytes::Le32Signed;

constexpr std::size_t kCoreHeaderSize = 12;  // the oldest header: 16-bit sizes, 3-byte palette
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kOs2V2HeaderSize = 64;

// The first 16..64 bytes of an OS/2 v2 header share the layout of the Windows one; only
// the compression numbers 3 and 4 mean something else there.
bool IsOs2V2(std::size_t size) { return size == kOs2V2HeaderSize || (size >= 16 && size < kInfoHeaderSize); }

// The defaults are 5-5-5 for 16-bit and 8-8-8 for 32-bit. Other depths keep zero masks.
void SetDefaultMasks(Header& header) {
    if (header.bitCount == 16) {
        header.masks[0] = 0x7C00;
        header.masks[1] = 0x03E0;
        header.masks[2] = 0x001F;
    } else if (header.bitCount == 32) {
        header.masks[0] = 0x00FF0000;
        header.masks[1] = 0x0000FF00;
        header.masks[2] = 0x000000FF;
    }
}

// Code 6 is bit fields with a fourth, alpha mask. On OS/2 headers, codes 3 and 4 mean Huffman and
// RLE24 and are refused.
Compression CompressionFor(std::uint32_t code, int bitCount, bool os2) {
    switch (code) {
        case 0:
            return Compression::None;
        case 1:
            if (bitCount != 8)
                throw CodecError("RLE8 compression with " + std::to_string(bitCount) + " bits per pixel");
            return Compression::Rle8;
        case 2:
            if (bitCount != 4)
                throw CodecError("RLE4 compression with " + std::to_string(bitCount) + " bits per pixel");
            return Compression::Rle4;
        case 3:
        case 6:
            if (os2 && code == 3) throw CodecError("Huffman-compressed OS/2 bitmaps are not supported");
            if (bitCount != 16 && bitCount != 32)
                throw CodecError("bit field masks with " + std::to_string(bitCount) + " bits per pixel");
            return Compression::BitFields;
        case 4:
            throw CodecError(os2 ? "RLE24-compressed OS/2 bitmaps are not supported"
                                 : "JPEG data inside a BMP file is not supported");
        case 5:
            throw CodecError("PNG data inside a BMP file is not supported");
        default:
            throw CodecError("unknown BMP compression " + std::to_string(code));
    }
}

}  // namespace

Header ParseHeader(Bytes data, const Layout& layout) {
    const std::size_t base = layout.headerOffset;
    // The size field must be readable before the rest of the header can be sized.
    if (!Fits(base, 4, data.size())) throw NeedMoreData();
    Header header;
    header.headerSize = Le32(data.data() + base);
    const std::size_t size = header.headerSize;
    // Accepted sizes are 12 and 16 through 4096. For example, 14 is rejected and 124 is accepted.
    if (size < kCoreHeaderSize || (size > kCoreHeaderSize && size < 16) || size > 4096)
        throw CodecError("unknown bitmap header size " + std::to_string(size));

    const bool core = size == kCoreHeaderSize;
    const bool os2 = IsOs2V2(size);
    // The fields we read: all of the old header, the first 40 (or 52 with masks) of newer ones.
    const std::size_t needed = core ? size : std::min<std::size_t>(size, 52);
    if (!Fits(base, needed, data.size())) throw NeedMoreData();
    const std::uint8_t* h = data.data() + base;

    std::uint32_t compression = 0;
    if (core) {
        // The oldest header's fields are unsigned 16-bit, so its height is never negative and its
        // rows are always bottom-up.
        header.width = Le16(h + 4);
        header.height = Le16(h + 6);
        header.bitCount = Le16(h + 10);
        header.paletteEntrySize = 3;
    } else {
        header.width = Le32Signed(h + 4);
        header.height = Le32Signed(h + 8);
        header.bitCount = Le16(h + 14);
        // Short OS/2 headers can end before the compression and colour-count fields. Those then
        // read as 0.
        compression = size >= 20 ? Le32(h + 16) : 0;
        header.colorsUsed = size >= 36 ? Le32(h + 32) : 0;
        header.paletteEntrySize = 4;
    }
    // The height is held as 64-bit, so negating even the most negative 32-bit value cannot
    // overflow.
    if (header.height < 0) {
        header.height = -header.height;
        header.topDown = true;
    }
    switch (header.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            throw CodecError("unsupported bit depth " + std::to_string(header.bitCount));
    }
    // The halving comes after the sign is removed. An icon height of 64 gives 32, and a height of
    // 1 becomes 0 and is rejected below.
    if (layout.iconHeight) header.height /= 2;
    if (header.width <= 0 || header.height <= 0)
        throw CodecError("invalid image size " + std::to_string(header.width) + " x " + std::to_string(header.height));
    header.compression = CompressionFor(compression, header.bitCount, os2);

    header.paletteOffset = base + size;
    if (header.compression == Compression::BitFields) {
        const std::uint8_t* masks = h + 40;
        // Code 6 carries four masks (16 bytes), code 3 three (12 bytes).
        const std::size_t maskBytes = compression == 6 ? 16 : 12;
        if (size < 52 && layout.pixelOffset && *layout.pixelOffset >= header.paletteOffset &&
            *layout.pixelOffset < header.paletteOffset + maskBytes) {
            // Some writers declare bit fields but put the pixels where the masks belong:
            // those files use the default layout.
            SetDefaultMasks(header);
            return header;
        }
        if (size < 52) {
            // The masks follow a short header (three, or four with alpha).
            if (!Fits(header.paletteOffset, maskBytes, data.size())) throw NeedMoreData();
            masks = data.data() + header.paletteOffset;
            header.paletteOffset += maskBytes;
        }
        // With a header of 52 bytes or more, the masks are read from offset 40 inside it.
        for (int i = 0; i < 3; ++i) header.masks[i] = Le32(masks + 4 * i);
        // A 16-bit pixel has only 16 bits, so the higher mask bits are cleared.
        if (header.bitCount == 16)
            for (std::uint32_t& mask : header.masks) mask &= 0xFFFF;
    } else {
        SetDefaultMasks(header);
    }
    return header;
}

// 1-bit stays 1-bit, 2, 4 and 8-bit become 8-bit indexes, and 16, 24 and 32-bit become 24-bit
// colour.
int WorkingBits(const Header& header) {
    if (header.bitCount == 1) return 1;
    return header.bitCount <= 8 ? 8 : 24;
}

}  // namespace tolvane::imaging::dib
