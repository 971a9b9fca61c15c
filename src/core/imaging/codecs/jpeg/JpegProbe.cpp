// Width, height and depth of a JPEG file from its markers, without decoding: walk the
// marker segments up to the first start-of-frame.

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

bool IsStartOfFrame(std::uint8_t marker) {
    // C0..CF are frame markers, except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool HasNoLength(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);  // TEM, RSTn, SOI
}

unsigned ReadU16(Bytes head, size_t at) { return (unsigned(head[at]) << 8) | head[at + 1]; }

}  // namespace

ImageInfo ProbeJpeg(Bytes head) {
    if (head.size() < 2) throw NeedMoreData();
    if (head[0] != 0xFF || head[1] != 0xD8) throw CodecError("not a JPEG file");
    size_t at = 2;
    for (;;) {
        // Skip anything up to the next marker and the fill bytes before its code.
        while (at < head.size() && head[at] != 0xFF) ++at;
        while (at < head.size() && head[at] == 0xFF) ++at;
        if (at >= head.size()) throw NeedMoreData();
        const std::uint8_t marker = head[at++];
        if (marker == 0xD9 || marker == 0xDA) throw CodecError("the JPEG data has no frame header");
        if (HasNoLength(marker)) continue;
        if (at + 2 > head.size()) throw NeedMoreData();
        const unsigned length = ReadU16(head, at);
        if (length < 2) throw CodecError("corrupt JPEG marker length");
        if (IsStartOfFrame(marker)) {
            if (at + 8 > head.size()) throw NeedMoreData();
            const int height = static_cast<int>(ReadU16(head, at + 3));
            const int width = static_cast<int>(ReadU16(head, at + 5));
            const int components = head[at + 7];
            if (width == 0 || height == 0) throw CodecError("the JPEG frame header gives no image size");
            return ImageInfo{width, height, components == 1 ? 8 : 24};
        }
        at += length;
    }
}

}  // namespace tolvane::imaging
