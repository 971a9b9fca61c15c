#include "core/imaging/DecodeAdmission.h"

#include <string>
#include <utility>

namespace tolvane::imaging {

namespace {

DecodeAdmitter& Current() {
    thread_local DecodeAdmitter admit;
    return admit;
}

std::int64_t ImageBytes(const ImageInfo& info, int bitsPerPixel) {
    const std::int64_t line =
        (std::int64_t(info.width) * bitsPerPixel + 31) / 32 * 4;  // QImage rows are 32-bit aligned
    return line * info.height;
}

// The most pixels one byte of a file can stand for, well above what each format's best
// compression reaches, so that no real file comes near it:
//   GIF   LZW codes of at most 12 bits stand for strings of at most 4096 pixels (~2700/byte)
//   PNG   deflate expands at most 1032 times, and a 1-bit row byte holds 8 pixels (~8300)
//   BMP   an RLE run of 2 bytes paints at most 255 pixels (~128); only jumps paint nothing
//   PCX   a run of 2 bytes paints at most 63 bytes of 8 one-bit pixels (~250)
//   TGA   a run packet of 2 bytes paints at most 128 pixels (64)
//   PNM   8 pixels to the byte at best (P4)
//   JPEG  a Huffman-coded block of 64 pixels takes at least 2 bits (~256); arithmetic
//         coding of a flat picture goes further, hence the wide margin
//   TIFF  Group 4 codes a blank row of any width in one bit
//   ICO   holds bitmaps and PNGs
std::int64_t MostPixelsPerByte(ReaderKind reader) {
    switch (reader) {
        case ReaderKind::Gif:
            return 1 << 14;
        case ReaderKind::Png:
        case ReaderKind::Ico:
            return 1 << 16;
        case ReaderKind::Bmp:
        case ReaderKind::Pcx:
        case ReaderKind::Tga:
            return 1 << 12;
        case ReaderKind::Pnm:
            return 1 << 6;
        case ReaderKind::Jpeg:
            return 1 << 16;
        case ReaderKind::Tiff:
            return 1 << 20;
        case ReaderKind::Magick:
        case ReaderKind::None:
        // The codecs of the newer formats (and camera RAW, which holds the sensor's data
        // uncompressed or nearly so) are left unbounded here: their own headers are checked
        // against the pixel limit, and their best compression is not well known.
        case ReaderKind::Webp:
        case ReaderKind::Avif:
        case ReaderKind::Heif:
        case ReaderKind::Jxl:
        case ReaderKind::Raw:
        case ReaderKind::Jpeg2000:
            break;
    }
    return 0;  // no bound
}

// Pictures this small are never refused, whatever their file: a blank icon or a one-colour
// GIF is cheap enough.
constexpr std::int64_t kAlwaysPlausiblePixels = std::int64_t(1) << 22;

}  // namespace

std::int64_t DecodePeakBytes(ReaderKind reader, const ImageInfo& info) {
    const std::int64_t image = ImageBytes(info, info.bitsPerPixel > 0 ? info.bitsPerPixel : 24);
    // TIFF layouts without a row reader of their own go through a 32-bit raster of the page;
    // a JPEG's CMYK rows and the other decoders' line buffers are small beside the image.
    if (reader == ReaderKind::Tiff && info.bitsPerPixel == 24) return image + ImageBytes(info, 32);
    const std::int64_t pixels = std::int64_t(info.width) * info.height;
    switch (reader) {
        case ReaderKind::Raw:
            // LibRaw holds the sensor data, four 16-bit channels a pixel while developing, and
            // its own 8-bit RGB result.
            return image + pixels * (2 + 8 + 3);
        case ReaderKind::Avif:
        case ReaderKind::Heif:
            // The decoded YUV planes (up to 16-bit 4:4:4) and, for HEIF, its RGB copy.
            return image + pixels * (6 + 3);
        case ReaderKind::Jxl:
            // libjxl works in 32-bit float planes, then hands over packed RGB.
            return image + pixels * (12 + 3);
        case ReaderKind::Jpeg2000:
            // OpenJPEG keeps every component as 32-bit samples.
            return image + pixels * 4 * 4;
        case ReaderKind::Webp:
            // An animation's canvas is RGBA; a still image is decoded in place.
            return image + pixels * 4;
        default:
            return image;
    }
}

void CheckPlausibleSize(ReaderKind reader, const ImageInfo& info, std::int64_t fileBytes) {
    const std::int64_t perByte = MostPixelsPerByte(reader);
    if (perByte == 0 || info.width <= 0 || info.height <= 0) return;
    const std::int64_t pixels = std::int64_t(info.width) * info.height;
    if (pixels <= kAlwaysPlausiblePixels || pixels / perByte <= fileBytes) return;
    throw CodecError("the file claims " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                     " pixels, far more than its " + std::to_string(fileBytes) +
                     " bytes can hold (a damaged or hostile file)");
}

DecodeAdmissionScope::DecodeAdmissionScope(DecodeAdmitter admit)
    : previous_(std::exchange(Current(), std::move(admit))) {}

DecodeAdmissionScope::~DecodeAdmissionScope() { Current() = std::move(previous_); }

void AdmitDecode(const ImageInfo& info, std::int64_t peakBytes) {
    if (const DecodeAdmitter& admit = Current()) admit(info, peakBytes);
}

}  // namespace tolvane::imaging
