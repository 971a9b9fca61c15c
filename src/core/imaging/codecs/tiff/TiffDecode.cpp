// TIFF decoding through libtiff: the first page, strips or tiles, any compression libtiff
// has. Bilevel, grey, palette and 8/16-bit RGB pages are read row by row into their own
// working format; every other layout (CMYK, planar, subsampled YCbCr, odd depths) goes
// through libtiff's RGBA reader and becomes 24-bit colour.

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/tiff/TiffSupport.h"

namespace tolvane::imaging {

namespace {

using tiff::Handle;
using tiff::PageLayout;
using tiff::ReadLayout;

// One sample of `bits` (1, 2, 4, 8 or 16) bits at sample position `index` of a row.
inline unsigned SampleAt(const std::uint8_t* row, size_t index, int bits) {
    // 8- and 16-bit samples are read whole. The default branch handles 1, 2 and 4 bits, whose
    // samples never straddle a byte.
    switch (bits) {
        case 8:
            return row[index];
        case 16: {
            std::uint16_t value;
            std::memcpy(&value, row + 2 * index, 2);  // libtiff hands out host byte order
            return value;
        }
        default: {
            const size_t bit = index * static_cast<size_t>(bits);
            // Samples are packed from the high bit down. For example, at 4 bits, index 2 is the
            // high nibble of byte 1 (shift 4) and index 3 its low nibble (shift 0).
            const unsigned shift = 8 - static_cast<unsigned>(bits) - static_cast<unsigned>(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << bits) - 1);
        }
    }
}

// Turns one row in libtiff's scanline layout into one scanline of the target format. Only the
// first samplesPerPixel positions are read, so extra samples are stepped over.
struct RowConverter {
    PageLayout page;
    QImage::Format format;
    int width;

    void operator()(const std::uint8_t* raw, std::uint8_t* out) const {
        const int bits = page.bitsPerSample;
        const size_t spp = page.samplesPerPixel;
        const bool minIsWhite = page.photometric == PHOTOMETRIC_MINISWHITE;
        switch (format) {
            case QImage::Format_Mono:
                // Mono keeps the packed bits as they are. ColorTableFor orders the two colours to
                // match the photometric.
                std::memcpy(out, raw, static_cast<size_t>(width + 7) / 8);  // the colour table handles min-is-white
                break;
            case QImage::Format_Grayscale8: {
                // Scales to 8 bits. For example, a 4-bit value of 7 gives 7 × 255 / 15 = 119.
                const unsigned maxValue = (1u << bits) - 1;
                for (int x = 0; x < width; ++x) {
                    unsigned v = SampleAt(raw, x * spp, bits) * 255 / maxValue;
                    out[x] = static_cast<std::uint8_t>(minIsWhite ? 255 - v : v);
                }
                break;
            }
            // 16-bit grey keeps full precision, inverting for min-is-white as 65535 − v.
            case QImage::Format_Grayscale16: {
                auto* out16 = reinterpret_cast<std::uint16_t*>(out);
                for (int x = 0; x < width; ++x) {
                    const unsigned v = SampleAt(raw, x * spp, 16);
                    out16[x] = static_cast<std::uint16_t>(minIsWhite ? 65535 - v : v);
                }
                break;
            }
            case QImage::Format_Indexed8:
                // Palette samples stay raw indices into the table from ColorTableFor.
                for (int x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(SampleAt(raw, x * spp, bits));
                break;
            default: {  // BGR888 from 8- or 16-bit RGB
                // 16-bit RGB keeps the high byte: 0xABCD gives 0xAB.
                const int shift = bits == 16 ? 8 : 0;
                for (int x = 0; x < width; ++x, out += 3) {
                    const size_t i = x * spp;
                    // Samples are stored red, green, blue. The output is written in reverse to
                    // give BGR888.
                    out[0] = static_cast<std::uint8_t>(SampleAt(raw, i + 2, bits) >> shift);
                    out[1] = static_cast<std::uint8_t>(SampleAt(raw, i + 1, bits) >> shift);
                    out[2] = static_cast<std::uint8_t>(SampleAt(raw, i + 0, bits) >> shift);
                }
            }
        }
    }
};

// Mono gets a two-entry table, with white first for min-is-white. Indexed8 gets the file's
// palette, and every other format an empty table.
QVector<QRgb> ColorTableFor(TIFF* t, const PageLayout& page, QImage::Format format) {
    if (format == QImage::Format_Mono) {
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        return page.photometric == PHOTOMETRIC_MINISWHITE ? QVector<QRgb>{white, black} : QVector<QRgb>{black, white};
    }
    if (format != QImage::Format_Indexed8) return {};
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue))
        throw CodecError("the TIFF palette image has no colour map");
    // One entry per possible sample value: 16 for 4-bit and 256 for 8-bit.
    const int count = 1 << page.bitsPerSample;
    // Some old writers store 8-bit values in the 16-bit colour map.
    bool eightBit = true;
    for (int i = 0; i < count && eightBit; ++i) eightBit = red[i] < 256 && green[i] < 256 && blue[i] < 256;
    // A 16-bit map is scaled with rounding. For example, 65535 gives 255 and 32768 gives 128.
    auto to8 = [eightBit](std::uint16_t v) { return eightBit ? int(v) : (int(v) * 255 + 32767) / 65535; };
    QVector<QRgb> table;
    for (int i = 0; i < count; ++i) table.append(qRgb(to8(red[i]), to8(green[i]), to8(blue[i])));
    return table;
}

// Reads each row with TIFFReadScanline, which reports errors as a negative result, and converts it
// into the matching scanline.
void ReadStrips(Handle& h, const RowConverter& convert, QImage& target) {
    TIFF* t = h.get();
    std::vector<std::uint8_t> raw(static_cast<size_t>(TIFFScanlineSize64(t)));
    for (int y = 0; y < target.height(); ++y) {
        if (TIFFReadScanline(t, raw.data(), static_cast<std::uint32_t>(y), 0) < 0)
            throw CodecError(h.Reason("corrupt TIFF image data"));
        convert(raw.data(), target.scanLine(y));
    }
}

// Copies each band of tile rows into full-width rows first, so RowConverter sees the same rows the
// strip path gives it.
void ReadTiles(Handle& h, const RowConverter& convert, QImage& target, const DecodeLimits& limits) {
    TIFF* t = h.get();
    std::uint32_t tileWidth = 0, tileLength = 0;
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &tileLength);
    CheckDimensions(tileWidth, tileLength, limits);
    // Tiles may overhang the image, but not by a hostile amount.
    if (std::uint64_t(tileWidth) * tileLength > 4 * std::uint64_t(target.width()) * target.height() + (1u << 16))
        throw CodecError("the TIFF tiles are larger than the image");
    const std::uint64_t bitsPerPixel = std::uint64_t(convert.page.bitsPerSample) * convert.page.samplesPerPixel;
    // Every tile column must begin on a byte for the memcpy offset. For example, 1-bit pixels in
    // 12-pixel tiles are refused.
    if ((tileWidth * bitsPerPixel) % 8 != 0) throw CodecError("unsupported TIFF tile width");
    const size_t tileRowBytes = static_cast<size_t>(TIFFTileRowSize64(t));
    const size_t rowBytes = static_cast<size_t>(TIFFScanlineSize64(t));
    if (tileRowBytes == 0 || rowBytes == 0) throw CodecError(h.Reason("corrupt TIFF tile layout"));
    std::vector<std::uint8_t> tile(static_cast<size_t>(TIFFTileSize64(t)));
    // One band holds a tile's height of full rows, but no more rows than the image has.
    std::vector<std::uint8_t> band(rowBytes * std::min<std::uint32_t>(tileLength, std::uint32_t(target.height())));
    const int width = target.width(), height = target.height();
    for (std::uint32_t top = 0; top < std::uint32_t(height); top += tileLength) {
        // The last band may be shorter than a tile.
        const std::uint32_t rows = std::min<std::uint32_t>(tileLength, std::uint32_t(height) - top);
        for (std::uint32_t left = 0; left < std::uint32_t(width); left += tileWidth) {
            if (TIFFReadTile(t, tile.data(), left, top, 0, 0) < 0) throw CodecError(h.Reason("corrupt TIFF tile data"));
            const size_t offset = static_cast<size_t>(left * bitsPerPixel / 8);
            // Trims a tile that hangs past the right edge. For example, with 300-byte rows and
            // 96-byte tile rows, the tile at byte 288 copies only 12 bytes.
            const size_t bytes = std::min(tileRowBytes, rowBytes - offset);
            for (std::uint32_t r = 0; r < rows; ++r)
                std::memcpy(band.data() + r * rowBytes + offset, tile.data() + r * tileRowBytes, bytes);
        }
        for (std::uint32_t r = 0; r < rows; ++r)
            convert(band.data() + r * rowBytes, target.scanLine(static_cast<int>(top + r)));
    }
}

// Handles layouts RowConverter does not: libtiff turns the whole page into packed RGBA, and only
// red, green and blue are kept as BGR888.
void ReadThroughRgba(Handle& h, QImage& target) {
    TIFF* t = h.get();
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(t, reason)) throw CodecError(std::string("unsupported TIFF layout: ") + reason);
    const int width = target.width(), height = target.height();
    std::vector<std::uint32_t> raster(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The rows come as stored, as the other paths give them: asking for the file's own
    // orientation keeps libtiff from flipping some orientations itself (and not others);
    // turning a photo upright is done once, by the caller, for every format alike.
    std::uint16_t stored = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &stored);
    // Orientation values outside 1–8 fall back to top-left.
    if (stored < ORIENTATION_TOPLEFT || stored > ORIENTATION_LEFTBOT) stored = ORIENTATION_TOPLEFT;
    // The final 0 makes libtiff stop at the first error instead of returning a partial raster.
    if (!TIFFReadRGBAImageOriented(t, std::uint32_t(width), std::uint32_t(height), raster.data(), stored, 0))
        throw CodecError(h.Reason("corrupt TIFF image data"));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = raster.data() + static_cast<size_t>(y) * width;
        std::uint8_t* out = target.scanLine(y);
        for (int x = 0; x < width; ++x, out += 3) {
            // TIFFGetB, TIFFGetG and TIFFGetR pick channels out of each packed pixel. Alpha is
            // dropped.
            out[0] = static_cast<std::uint8_t>(TIFFGetB(in[x]));
            out[1] = static_cast<std::uint8_t>(TIFFGetG(in[x]));
            out[2] = static_cast<std::uint8_t>(TIFFGetR(in[x]));
        }
    }
}

}  // namespace

// Opens the data, checks the size, and picks a native format or the RGBA reader. It then fills the
// target, which is emptied again if anything throws.
void DecodeTiff(Bytes data, QImage& target, const DecodeLimits& limits) {
    Handle h;
    h.OpenMemory(data);
    TIFF* t = h.get();
    std::uint32_t width = 0, height = 0;
    // A missing tag leaves the value at 0, for CheckDimensions to judge.
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    CheckDimensions(width, height, limits);
    // Layout and format are read before any pixel, because they decide which reader runs.
    PageLayout page = ReadLayout(t);
    QImage::Format format = tiff::NativeFormatFor(page);
    // For YCbCr read natively, libtiff's JPEG decoder is told to deliver RGB, so RowConverter
    // receives RGB samples.
    if (page.photometric == PHOTOMETRIC_YCBCR && format != QImage::Format_Invalid)
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    try {
        PrepareImage(target, int(width), int(height), format == QImage::Format_Invalid ? QImage::Format_BGR888 : format,
                     limits);
        // The RGBA reader sets every byte itself and needs no colour table.
        if (format == QImage::Format_Invalid) return ReadThroughRgba(h, target);
        target.setColorTable(ColorTableFor(t, page, format));
        const RowConverter convert{page, format, int(width)};
        if (TIFFIsTiled(t))
            ReadTiles(h, convert, target, limits);
        else
            ReadStrips(h, convert, target);
    } catch (...) {
        // On failure the target is left null, not half filled, before the error is rethrown.
        target = QImage();
        throw;
    }
}

}  // namespace tolvane::imaging
