#pragma once
// The device-independent bitmap inside BMP files and icons: its header (all the header
// sizes in use), its palette and its pixels (1/2/4/8/16/24/32-bit, RLE4, RLE8, bit fields).
// Internal to the BMP and icon codecs.

#include <QRgb>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging::dib {

enum class Compression { None, Rle8, Rle4, BitFields };

struct Header {
    std::size_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive; see topDown
    bool topDown = false;
    int bitCount = 0;
    Compression compression = Compression::None;
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue (16 and 32-bit only)
    std::size_t paletteOffset = 0;       // from the start of the span given to ParseHeader
    std::size_t paletteEntrySize = 4;    // 3 for the oldest header
    std::uint32_t colorsUsed = 0;
};

// Where the header starts inside `data`, and what the container says about it.
struct Layout {
    std::size_t headerOffset = 0;
    std::optional<std::size_t> pixelOffset;  // none: the pixels follow the palette
    bool iconHeight = false;                 // height counts the XOR and AND images together
};

// Reads and checks the header (needs only the header's bytes; NeedMoreData otherwise).
Header ParseHeader(Bytes data, const Layout& layout);

// Bits per pixel of the working image the header gives (1, 8 or 24).
int WorkingBits(const Header& header);

// Decodes the whole bitmap into `target`.
void Decode(Bytes data, const Layout& layout, QImage& target, const DecodeLimits& limits);

}  // namespace tolvane::imaging::dib
