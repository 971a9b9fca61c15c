// BMP writer: a 14-byte file header, a 40-byte info header, the palette, then the rows
// bottom-up, each padded to a multiple of 4 bytes.

#include <cstring>
#include <vector>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

using bytes::PutLe16;
using bytes::PutLe32;

// Entry i is the grey of level i, so an 8-bit grey value can be written unchanged as its palette
// index.
QList<QRgb> GreyRamp() {
    QList<QRgb> colors;
    colors.reserve(256);
    for (int i = 0; i < 256; ++i) colors.push_back(qRgb(i, i, i));
    return colors;
}

// The image in the form it is written: Format_Mono, Format_Indexed8 or Format_BGR888, and
// the palette that goes with it.
struct Prepared {
    QImage image;
    QList<QRgb> palette;
    int bits = 24;
};

// Bilevel images are always written as 1-bit, whatever the depth. Indexed and greyscale images
// keep 8 bits only with AsStored. Everything else is written as 24-bit.
Prepared Prepare(const QImage& source, BmpDepth depth) {
    Prepared out;
    if (IsBilevel(source)) {
        out.image = source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
        out.bits = 1;
        out.palette = out.image.colorTable();
        // The palette ends up with exactly two entries: an empty table becomes black then white,
        // one entry gets white added, and longer tables are cut to two.
        while (out.palette.size() < 2)
            out.palette.push_back(out.palette.isEmpty() ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        out.palette.resize(2);
        return out;
    }
    if (depth == BmpDepth::AsStored && source.format() == QImage::Format_Indexed8) {
        out.image = source;
        out.bits = 8;
        // An indexed image without a colour table is written with the grey ramp.
        out.palette = source.colorTable().isEmpty() ? GreyRamp() : source.colorTable();
        return out;
    }
    if (depth == BmpDepth::AsStored && source.format() == QImage::Format_Grayscale8) {
        out.image = source;
        out.bits = 8;
        out.palette = GreyRamp();
        return out;
    }
    out.image = BilevelOrBgr24(source, false);
    return out;
}

}  // namespace

void EncodeBmp(const QImage& source, std::FILE* out, BmpDepth depth) {
    if (source.isNull()) throw CodecError("there is no image to write");
    const Prepared prepared = Prepare(source, depth);
    const QImage& image = prepared.image;
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    // Rows are padded to 4 bytes: width 10 at 1 bit gives (10 + 31) / 32 * 4 = 4 bytes, and at 24
    // bits (240 + 31) / 32 * 4 = 32 bytes.
    const std::int64_t stride = ((width * prepared.bits + 31) / 32) * 4;
    const std::int64_t paletteBytes = std::int64_t(prepared.palette.size()) * 4;
    const std::int64_t pixelOffset = 14 + 40 + paletteBytes;
    const std::int64_t fileSize = pixelOffset + stride * height;
    // The size field in the file header is 32-bit.
    if (fileSize > std::int64_t(UINT32_MAX)) throw CodecError("the image is too large for a BMP file");

    std::vector<std::uint8_t> head;
    head.reserve(std::size_t(pixelOffset));
    head.push_back('B');
    head.push_back('M');
    PutLe32(head, std::uint32_t(fileSize));
    PutLe32(head, 0);  // reserved
    PutLe32(head, std::uint32_t(pixelOffset));
    PutLe32(head, 40);
    PutLe32(head, std::uint32_t(width));
    PutLe32(head, std::uint32_t(height));  // positive: rows run bottom-up
    PutLe16(head, 1);                      // planes
    PutLe16(head, std::uint32_t(prepared.bits));
    PutLe32(head, 0);  // no compression
    PutLe32(head, std::uint32_t(stride * height));
    // A negative resolution is written as 0.
    PutLe32(head, std::uint32_t(std::max(0, image.dotsPerMeterX())));
    PutLe32(head, std::uint32_t(std::max(0, image.dotsPerMeterY())));
    PutLe32(head, std::uint32_t(prepared.palette.size()));
    PutLe32(head, 0);  // all colours important
    for (QRgb color : prepared.palette) {
        head.push_back(std::uint8_t(qBlue(color)));
        head.push_back(std::uint8_t(qGreen(color)));
        head.push_back(std::uint8_t(qRed(color)));
        head.push_back(0);
    }
    bytes::WriteAll(out, head);

    // Only the bytes that hold pixels are copied into each row. The rest of the zero-initialised
    // row is never overwritten, so every row's padding stays zero.
    const std::size_t used = std::size_t((width * prepared.bits + 7) / 8);
    std::vector<std::uint8_t> row(std::size_t(stride), 0);
    for (std::int64_t y = height - 1; y >= 0; --y) {
        std::memcpy(row.data(), image.constScanLine(int(y)), used);
        // Width 10 leaves 2 pixels in the last byte: 0xFF << 6 keeps its top two bits, 0xC0, and
        // clears the other six.
        if (prepared.bits == 1 && width % 8)  // clear the bits past the last pixel
            row[used - 1] &= std::uint8_t(0xFF << (8 - width % 8));
        bytes::WriteAll(out, row);
    }
}

}  // namespace tolvane::imaging
