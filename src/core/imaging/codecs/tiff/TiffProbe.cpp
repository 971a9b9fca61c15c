// Width, height and depth of a TIFF file from its header and first directory, without
// libtiff: classic and BigTIFF, both byte orders.

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/tiff/TiffSupport.h"

namespace tolvane::imaging {

namespace {

class Reader {
public:
    Reader(Bytes head, bool bigEndian) : head_(head), bigEndian_(bigEndian) {}

    std::uint64_t Read(std::uint64_t at, int bytes) const {
        if (at > head_.size() || std::uint64_t(bytes) > head_.size() - at) throw NeedMoreData();
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::uint64_t b = head_[at + (bigEndian_ ? i : bytes - 1 - i)];
            value = (value << 8) | b;
        }
        return value;
    }

private:
    Bytes head_;
    bool bigEndian_;
};

int TypeSize(std::uint64_t type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;  // BYTE, ASCII, SBYTE, UNDEFINED
        case 3:
        case 8:
            return 2;  // SHORT, SSHORT
        case 4:
        case 9:
        case 11:
        case 13:
            return 4;  // LONG, SLONG, FLOAT, IFD
        case 5:
        case 10:
        case 12:
        case 16:
        case 17:
        case 18:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

ImageInfo ProbeTiff(Bytes head) {
    if (head.size() < 8) throw NeedMoreData();
    bool bigEndian;
    if (head[0] == 'I' && head[1] == 'I')
        bigEndian = false;
    else if (head[0] == 'M' && head[1] == 'M')
        bigEndian = true;
    else
        throw CodecError("not a TIFF file");
    const Reader r(head, bigEndian);
    const std::uint64_t version = r.Read(2, 2);
    if (version != 42 && version != 43) throw CodecError("not a TIFF file");
    const bool big = version == 43;
    const std::uint64_t ifd = big ? r.Read(8, 8) : r.Read(4, 4);
    const int countBytes = big ? 8 : 2;
    const int entryBytes = big ? 20 : 12;
    const int inlineBytes = big ? 8 : 4;
    const std::uint64_t entries = r.Read(ifd, countBytes);
    if (entries == 0 || entries > 4096) throw CodecError("corrupt TIFF directory");

    std::uint64_t width = 0, height = 0;
    tiff::PageLayout page;
    bool havePhotometric = false;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + countBytes + i * entryBytes;
        const std::uint64_t tag = r.Read(entry, 2);
        const std::uint64_t type = r.Read(entry + 2, 2);
        const std::uint64_t count = r.Read(entry + 4, big ? 8 : 4);
        const int size = TypeSize(type);
        if (size == 0 || count == 0) continue;
        // The first value: inline when the values fit, else at the offset given.
        std::uint64_t at = entry + 4 + (big ? 8 : 4);
        if (count * size > std::uint64_t(inlineBytes)) at = r.Read(at, inlineBytes);
        const std::uint64_t value = size <= 4 ? r.Read(at, size) : 0;
        switch (tag) {
            case 256:
                width = value;
                break;
            case 257:
                height = value;
                break;
            case 258:
                page.bitsPerSample = static_cast<std::uint16_t>(value);
                break;
            case 259:
                page.compression = static_cast<std::uint16_t>(value);
                break;
            case 262:
                page.photometric = static_cast<std::uint16_t>(value);
                havePhotometric = true;
                break;
            case 277:
                page.samplesPerPixel = static_cast<std::uint16_t>(value);
                break;
            case 284:
                page.planarConfig = static_cast<std::uint16_t>(value);
                break;
            case 339:
                page.sampleFormat = static_cast<std::uint16_t>(value);
                break;
            default:
                break;
        }
    }
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        throw CodecError("the TIFF file gives no valid image size");
    if (!havePhotometric) page.photometric = page.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    return ImageInfo{static_cast<int>(width), static_cast<int>(height), tiff::BitsPerPixelFor(page)};
}

}  // namespace tolvane::imaging
