// BMP files: a 14-byte file header ("BM", size, pixel offset) in front of a bitmap. A .dib
// file may also hold the bare bitmap without that header, as the clipboard stores it.

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/bmp/Dib.h"

namespace tolvane::imaging {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

bool IsBareHeaderSize(std::uint32_t size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

dib::Layout LayoutOf(Bytes data) {
    if (data.size() < 2) throw NeedMoreData();
    if (data[0] == 'B' && data[1] == 'M') {
        if (data.size() < kFileHeaderSize) throw NeedMoreData();
        dib::Layout layout;
        layout.headerOffset = kFileHeaderSize;
        layout.pixelOffset = bytes::Le32(data.data() + 10);
        return layout;
    }
    if (data.size() >= 4 && IsBareHeaderSize(bytes::Le32(data.data()))) return dib::Layout{};
    if (data.size() < 4) throw NeedMoreData();
    throw CodecError("not a BMP file (no BM signature)");
}

}  // namespace

void DecodeBmp(Bytes data, QImage& target, const DecodeLimits& limits) {
    try {
        dib::Decode(data, LayoutOf(data), target, limits);
    } catch (const NeedMoreData&) {
        throw CodecError("the file ends inside its header (truncated)");
    }
}

ImageInfo ProbeBmp(Bytes head) {
    const dib::Header header = dib::ParseHeader(head, LayoutOf(head));
    return ImageInfo{int(std::min<std::int64_t>(header.width, INT32_MAX)),
                     int(std::min<std::int64_t>(header.height, INT32_MAX)), dib::WorkingBits(header)};
}

}  // namespace tolvane::imaging
