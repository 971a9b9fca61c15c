// Portable any-map writer, raw forms only: P4 (bit set = black), P5 (8-bit grey) and P6
// (8-bit RGB). The kind follows the file's extension.

#include <cstdio>
#include <vector>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

namespace {

// The 48 bytes hold the longest header: "P6", a newline, two ints of up to 11 characters each, and
// "255" with its newline. Every written sample is 8-bit, so maxval is always 255, and P4 has no
// maxval line; a 640 × 480 pixmap gets P6, then 640 480, then 255.
void WriteHeader(std::FILE* out, int kind, const QImage& image) {
    char header[48];
    int length = std::snprintf(header, sizeof header, "P%d\n%d %d\n", kind, image.width(), image.height());
    if (kind != 4) length += std::snprintf(header + length, sizeof header - std::size_t(length), "255\n");
    bytes::WriteAll(out, header, std::size_t(length));
}

int LuminanceOf(QRgb c) { return bytes::Luminance(qRed(c), qGreen(c), qBlue(c)); }

// Bilevel images keep their own bits, while anything else is thresholded on luminance.
void WriteBitmap(const QImage& source, std::FILE* out) {
    WriteHeader(out, 4, source);
    const int width = source.width();
    const std::size_t rowBytes = std::size_t(width + 7) / 8;
    std::vector<std::uint8_t> row(rowBytes);
    if (IsBilevel(source)) {
        const QImage image =
            source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
        // A set bit is black: flip the bits when index 1 is the lighter colour.
        const QList<QRgb> table = image.colorTable();
        // A missing table entry defaults to white for index 0 and black for index 1, which is
        // already the P4 meaning, so no flip results.
        const QRgb c0 = table.size() > 0 ? table[0] : qRgb(255, 255, 255);
        const QRgb c1 = table.size() > 1 ? table[1] : qRgb(0, 0, 0);
        const bool invert = LuminanceOf(c1) > LuminanceOf(c0);
        for (int y = 0; y < image.height(); ++y) {
            const std::uint8_t* src = image.constScanLine(y);
            for (std::size_t i = 0; i < rowBytes; ++i) row[i] = invert ? std::uint8_t(~src[i]) : src[i];
            // Clears the padding bits past the last pixel; for width 10 the mask is 0xFF << 6,
            // which keeps the top two bits (0xC0).
            if (width % 8) row[rowBytes - 1] &= std::uint8_t(0xFF << (8 - width % 8));
            bytes::WriteAll(out, row);
        }
        return;
    }
    // Anything else: black where the luminance is below half.
    const QImage image = BilevelOrBgr24(source, false);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = image.constScanLine(y);
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < width; ++x)
            if (bytes::Luminance(src[3 * x + 2], src[3 * x + 1], src[3 * x]) < 128)
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        bytes::WriteAll(out, row);
    }
}

void WriteGraymap(const QImage& source, std::FILE* out) {
    WriteHeader(out, 5, source);
    const int width = source.width();
    std::vector<std::uint8_t> row(std::size_t(width) * 1);
    if (source.format() == QImage::Format_Grayscale8) {
        // Only width bytes of each scanline go out, which leaves QImage's row padding behind.
        for (int y = 0; y < source.height(); ++y) bytes::WriteAll(out, source.constScanLine(y), std::size_t(width));
        return;
    }
    if (source.format() == QImage::Format_Grayscale16) {
        for (int y = 0; y < source.height(); ++y) {
            const auto* src = reinterpret_cast<const std::uint16_t*>(source.constScanLine(y));
            // Rounds 16 bits down to 8: 65535 gives 255, and 32896 gives 128.
            for (int x = 0; x < width; ++x) row[x] = std::uint8_t((src[x] + 128u) / 257u);
            bytes::WriteAll(out, row);
        }
        return;
    }
    // Any other format becomes grey by luminance, reading each pixel's three bytes with byte 2 as
    // red.
    const QImage image = BilevelOrBgr24(source, false);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = std::uint8_t(bytes::Luminance(src[3 * x + 2], src[3 * x + 1], src[3 * x]));
        bytes::WriteAll(out, row);
    }
}

// Always writes 8-bit RGB, turning each blue-first row into the file's red-first order.
void WritePixmap(const QImage& source, std::FILE* out) {
    WriteHeader(out, 6, source);
    const QImage image = BilevelOrBgr24(source, false);
    const int width = image.width();
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int y = 0; y < image.height(); ++y) {
        SwapRedAndBlue(image.constScanLine(y), row.data(), width);
        bytes::WriteAll(out, row);
    }
}

}  // namespace

void EncodePnm(const QImage& image, std::FILE* out, PnmKind kind) {
    // A null image is refused before anything reaches the stream.
    if (image.isNull()) throw CodecError("there is no image to write");
    switch (kind) {
        case PnmKind::Bitmap:
            return WriteBitmap(image, out);
        case PnmKind::Graymap:
            return WriteGraymap(image, out);
        case PnmKind::Pixmap:
            return WritePixmap(image, out);
        case PnmKind::AnyMap:
            // AnyMap never picks a grey map: bilevel images go out as P4 and all others as P6.
            return IsBilevel(image) ? WriteBitmap(image, out) : WritePixmap(image, out);
    }
}

}  // namespace tolvane::imaging
