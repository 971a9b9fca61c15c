// ZSoft PaintBrush writer, version 5 with run-length coding: bilevel images as one plane of
// 1 bit (bit set = white), everything else as three planes of 8 bits (red, green, blue).

#include <cmath>
#include <cstring>
#include <vector>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/pcx/PcxHeader.h"

namespace tolvane::imaging {

namespace {

// Appends the run-length code of one scanline. Runs stop at the scanline's end, so every
// reader, including those that restart their decoder per line, reads it.
void EncodeScanline(const std::uint8_t* line, std::size_t size, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t value = line[i];
        std::size_t run = 1;
        while (i + run < size && run < 63 && line[i + run] == value) ++run;
        if (run > 1 || (value & 0xC0) == 0xC0) out.push_back(std::uint8_t(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

std::uint16_t DotsPerInch(int dotsPerMeter) {
    const int dpi = int(std::lround(dotsPerMeter * 0.0254));
    return std::uint16_t(dpi > 0 && dpi < 65536 ? dpi : 96);
}

}  // namespace

void EncodePcx(const QImage& source, std::FILE* out) {
    if (source.isNull()) throw CodecError("there is no image to write");
    const QImage image = BilevelOrBgr24(source, true);
    const bool bilevel = image.format() == QImage::Format_Mono;
    const int width = image.width(), height = image.height();
    if (width > 65536 || height > 65536) throw CodecError("the image is too large for a PCX file");
    const int planes = bilevel ? 1 : 3;
    std::size_t bytesPerLine = bilevel ? std::size_t(width + 7) / 8 : std::size_t(width);
    bytesPerLine += bytesPerLine & 1;  // even, as readers expect

    std::vector<std::uint8_t> head;
    head.reserve(pcx::kHeaderSize);
    head.push_back(pcx::kManufacturer);
    head.push_back(5);  // version 5
    head.push_back(1);  // run-length coded
    head.push_back(bilevel ? 1 : 8);
    bytes::PutLe16(head, 0);
    bytes::PutLe16(head, 0);
    bytes::PutLe16(head, std::uint32_t(width - 1));
    bytes::PutLe16(head, std::uint32_t(height - 1));
    bytes::PutLe16(head, DotsPerInch(image.dotsPerMeterX()));
    bytes::PutLe16(head, DotsPerInch(image.dotsPerMeterY()));
    std::uint8_t palette[48] = {};
    std::memset(palette + 3, 0xFF, 3);  // entry 0 black, entry 1 white
    head.insert(head.end(), palette, palette + 48);
    head.push_back(0);  // reserved
    head.push_back(std::uint8_t(planes));
    bytes::PutLe16(head, std::uint32_t(bytesPerLine));
    bytes::PutLe16(head, bilevel ? 2 : 1);  // palette info: grey scale / colour
    head.resize(pcx::kHeaderSize, 0);
    bytes::WriteAll(out, head);

    // A set bit means white: flip the bits when the image's table has white at index 0.
    bool invert = false;
    if (bilevel) {
        const QList<QRgb> table = image.colorTable();
        const QRgb c0 = table.size() > 0 ? table[0] : qRgb(0, 0, 0);
        const QRgb c1 = table.size() > 1 ? table[1] : qRgb(255, 255, 255);
        invert = bytes::Luminance(qRed(c0), qGreen(c0), qBlue(c0)) > bytes::Luminance(qRed(c1), qGreen(c1), qBlue(c1));
    }
    std::vector<std::uint8_t> scanline(bytesPerLine * planes, 0);
    std::vector<std::uint8_t> coded;
    coded.reserve(scanline.size() * 2);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = image.constScanLine(y);
        if (bilevel) {
            const std::size_t used = std::size_t(width + 7) / 8;
            for (std::size_t i = 0; i < used; ++i) scanline[i] = invert ? std::uint8_t(~src[i]) : src[i];
        } else {
            std::uint8_t* red = scanline.data();
            std::uint8_t* green = red + bytesPerLine;
            std::uint8_t* blue = green + bytesPerLine;
            for (int x = 0; x < width; ++x) {
                blue[x] = src[3 * x + 0];
                green[x] = src[3 * x + 1];
                red[x] = src[3 * x + 2];
            }
        }
        coded.clear();
        EncodeScanline(scanline.data(), scanline.size(), coded);
        bytes::WriteAll(out, coded);
    }
}

}  // namespace tolvane::imaging
