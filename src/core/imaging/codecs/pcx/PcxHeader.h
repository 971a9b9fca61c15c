#pragma once
// The 128-byte header of a ZSoft PaintBrush file. Internal to the PCX codec.

#include <cstdint>

#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging::pcx {

inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::uint8_t kManufacturer = 0x0A;
inline constexpr std::uint8_t kPaletteMarker = 0x0C;  // before the 256-colour palette at the end
inline constexpr std::size_t kTrailingPaletteSize = 1 + 256 * 3;

enum class Layout { Bilevel, Planar, Packed, Indexed8, Rgb };

struct Header {
    int version = 0;
    bool rle = true;
    int bitsPerPixel = 0;  // per plane
    int planes = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t bytesPerLine = 0;
    Layout layout = Layout::Bilevel;
};

// Reads and checks the header; NeedMoreData when fewer than 128 bytes are given.
Header ParseHeader(Bytes data);

int WorkingBits(const Header& header);

}  // namespace tolvane::imaging::pcx
