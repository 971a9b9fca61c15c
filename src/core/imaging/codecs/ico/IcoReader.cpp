// Icons and cursors: a directory of images, of which we read the largest (by pixel count,
// then by colour depth). Each image is either a bitmap without file header, whose height
// counts the colour image and the transparency mask together, or a complete PNG file.

#include <cstring>
#include <string>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/bmp/Dib.h"

namespace tolvane::imaging {

namespace {

using bytes::Fits;
using bytes::Le16;
using bytes::Le32;

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Entry {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int depth = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
};

bool IsPng(Bytes data, const Entry& entry) {
    return entry.size >= sizeof kPngSignature && Fits(entry.offset, sizeof kPngSignature, data.size()) &&
           std::memcmp(data.data() + entry.offset, kPngSignature, sizeof kPngSignature) == 0;
}

// The colour depth of an entry, from its image where that is at hand: a cursor's directory
// holds its hotspot in the depth fields.
// Our writer stores .ico and .cur outputs as Windows bitmaps: a file that starts with the
// bitmap signature is read as one (an icon directory starts with 0, 0, 1 or 2, 0).
bool IsBitmap(Bytes data) { return data.size() >= 2 && data[0] == 'B' && data[1] == 'M'; }

int DepthOf(Bytes data, const Entry& entry, bool cursor) {
    if (IsPng(data, entry)) return 32;
    if (entry.size >= 16 && Fits(entry.offset, 16, data.size())) {
        const std::uint8_t* header = data.data() + entry.offset;
        return Le16(header + (Le32(header) == 12 ? 10 : 14));  // the oldest header is shorter
    }
    return cursor ? 0 : entry.depth;
}

// The entry to read. Needs the directory; throws NeedMoreData when it is cut short.
Entry ChooseEntry(Bytes data) {
    if (data.size() < kDirectoryHeaderSize) throw NeedMoreData();
    const std::uint16_t reserved = Le16(data.data());
    const std::uint16_t type = Le16(data.data() + 2);
    const std::uint16_t count = Le16(data.data() + 4);
    if (reserved != 0 || (type != 1 && type != 2)) throw CodecError("not an icon or cursor file");
    if (count == 0) throw CodecError("the icon file holds no images");
    if (!Fits(kDirectoryHeaderSize, std::size_t(count) * kEntrySize, data.size())) throw NeedMoreData();

    Entry best;
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = data.data() + kDirectoryHeaderSize + i * kEntrySize;
        Entry entry;
        entry.width = e[0] ? e[0] : 256;  // 0 stands for 256
        entry.height = e[1] ? e[1] : 256;
        entry.depth = Le16(e + 6);
        entry.size = Le32(e + 8);
        entry.offset = Le32(e + 12);
        if (entry.size == 0) continue;
        entry.depth = DepthOf(data, entry, type == 2);
        const std::int64_t pixels = entry.width * entry.height;
        const std::int64_t bestPixels = best.width * best.height;
        if (!found || pixels > bestPixels || (pixels == bestPixels && entry.depth > best.depth)) {
            best = entry;
            found = true;
        }
    }
    if (!found) throw CodecError("the icon file holds no images");
    return best;
}

// Icon bitmaps count the colour image and its mask in their height; a few writers give
// the plain height instead, which then matches the directory's.
dib::Layout LayoutOf(Bytes image, const Entry& entry) {
    dib::Layout layout;
    layout.iconHeight = true;
    if (image.size() >= 16) {
        const std::uint32_t headerSize = Le32(image.data());
        const std::int64_t height = headerSize == 12 ? Le16(image.data() + 6) : bytes::Le32Signed(image.data() + 8);
        if (height == entry.height || height == -entry.height) layout.iconHeight = false;
    }
    return layout;
}

}  // namespace

void DecodeIco(Bytes data, QImage& target, const DecodeLimits& limits) {
    if (IsBitmap(data)) return DecodeBmp(data, target, limits);
    Entry entry;
    try {
        entry = ChooseEntry(data);
    } catch (const NeedMoreData&) {
        throw CodecError("the icon directory is truncated");
    }
    if (entry.offset >= data.size()) throw CodecError("the icon image lies beyond the end of the file (truncated)");
    // Clip the image's data to the file; the decoders report what is missing.
    const Bytes image = data.subspan(entry.offset, std::min(entry.size, data.size() - entry.offset));
    if (IsPng(data, entry)) return DecodePng(image, target, limits);
    try {
        dib::Decode(image, LayoutOf(image, entry), target, limits);
    } catch (const NeedMoreData&) {
        throw CodecError("the icon image's header is truncated");
    }
}

ImageInfo ProbeIco(Bytes head) {
    if (IsBitmap(head)) return ProbeBmp(head);
    const Entry entry = ChooseEntry(head);
    if (!Fits(entry.offset, std::min<std::size_t>(entry.size, 64), head.size())) throw NeedMoreData();
    const Bytes image = head.subspan(entry.offset, std::min(entry.size, head.size() - entry.offset));
    if (IsPng(head, entry)) return ProbePng(image);
    const dib::Header header = dib::ParseHeader(image, LayoutOf(image, entry));
    return ImageInfo{int(header.width), int(header.height), dib::WorkingBits(header)};
}

}  // namespace tolvane::imaging
