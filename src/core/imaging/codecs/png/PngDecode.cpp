// PNG decoding through libpng, from memory. Every colour type and depth:
//   grey 1-bit         -> Format_Mono
//   grey 2/4/8-bit     -> Format_Grayscale8 (2 and 4 bit scaled to 8)
//   grey 16-bit        -> Format_Grayscale16
//   palette            -> Format_Indexed8 with its table (tRNS ignored)
//   RGB / RGBA         -> Format_BGR888 (alpha dropped, 16-bit reduced to 8)
// When a read keeps alpha, any image with an alpha channel or a transparent colour (tRNS)
// comes as Format_ARGB32 instead, 16-bit reduced to 8.
// libpng reports errors by longjmp; the functions that set the jump point hold no C++
// objects, and the caller turns the saved message into a CodecError.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

struct ReadState {
    Bytes data;
    size_t position = 0;
    char message[256] = {};
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->data.size() - state->position) png_error(png, "the PNG data ends too soon");
    std::memcpy(out, state->data.data() + state->position, length);
    state->position += length;
}

void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

std::string Damaged(const ReadState& state) {
    return std::string("the PNG data is damaged or cut short (libpng: ") + state.message + ")";
}

// The largest chunk (other than image data) read into memory: a palette, a colour profile
// or an EXIF block is far smaller.
constexpr png_alloc_size_t kLargestChunk = png_alloc_size_t(8) << 20;

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    QImage::Format format = QImage::Format_Invalid;
    int passes = 1;
    bool keepAlpha = false;  // asked for; set before the header is read
};

// Expands whatever the image stores to 8-bit RGBA in the byte order of Format_ARGB32.
QImage::Format ReadAsArgb32(png_structp png) {
    png_set_expand(png);  // palette to RGB, grey to 8 bits, a tRNS colour to alpha
    png_set_gray_to_rgb(png);
    png_set_scale_16(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);  // B, G, R, A
#else
    png_set_swap_alpha(png);  // A, R, G, B
#endif
    return QImage::Format_ARGB32;
}

// The working format closest to what the image stores, alpha dropped.
QImage::Format ReadAsStored(png_structp png, const Header& header) {
    switch (header.colorType) {
        case PNG_COLOR_TYPE_PALETTE:
            if (header.bitDepth < 8) png_set_packing(png);
            return QImage::Format_Indexed8;
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            if (header.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_strip_alpha(png);
            if (header.bitDepth == 1) return QImage::Format_Mono;
            if (header.bitDepth == 16) {
                png_set_swap(png);  // Grayscale16 is in host (little-endian) order
                return QImage::Format_Grayscale16;
            }
            png_set_expand_gray_1_2_4_to_8(png);
            return QImage::Format_Grayscale8;
        default:  // RGB, RGB with alpha
            png_set_strip_alpha(png);
            png_set_scale_16(png);
            png_set_bgr(png);
            return QImage::Format_BGR888;
    }
}

// Reads the chunks before the pixels and sets the transformations that give the working
// format's row layout.
bool ReadHeader(png_structp png, png_infop info, Header& header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colorType, &interlace, nullptr,
                 nullptr);
    const bool transparent =
        (header.colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header.format = header.keepAlpha && transparent ? ReadAsArgb32(png) : ReadAsStored(png, header);
    header.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// Rows are read one at a time straight into the image, once per interlace pass (a later
// pass fills in the pixels of rows that earlier passes left): an array of row pointers would
// cost 8 bytes per row on top of the image, more than the image itself for a tall, narrow one.
bool ReadPixels(png_structp png, int passes, QImage& target) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int height = target.height();
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, target.scanLine(y), nullptr);
    png_read_end(png, nullptr);
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

QVector<QRgb> PaletteOf(png_structp png, png_infop info, int bitDepth) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    QVector<QRgb> table;
    for (int i = 0; i < count; ++i) table.append(qRgb(entries[i].red, entries[i].green, entries[i].blue));
    // Indexes beyond a short palette must still name a colour.
    const int indexes = 1 << std::min(bitDepth, 8);
    while (table.size() < indexes) table.append(qRgb(0, 0, 0));
    return table;
}

}  // namespace

void DecodePng(Bytes data, QImage& target, const DecodeLimits& limits) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) throw CodecError("not a PNG file");
    ReadState state{data};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!reader.png) throw CodecError("out of memory");
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) throw CodecError("out of memory");
    png_set_read_fn(reader.png, &state, ReadFromMemory);
    // Our own limit applies; libpng's default cap of 1 million pixels a side would refuse
    // long thin images that fit it.
    png_set_user_limits(reader.png, 0x7fffffff, 0x7fffffff);
    // No chunk may make libpng allocate much, whatever its length field claims, and the
    // chunks we have no use for are skipped unread: text (where a few bytes can claim or
    // inflate to gigabytes), and any number of them (libpng's own cache limit).
    png_set_chunk_malloc_max(reader.png, kLargestChunk);
    png_set_chunk_cache_max(reader.png, 1000);
    static constexpr png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0";
    png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 3);
#ifdef TOLVANE_FUZZING
    png_set_crc_action(reader.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif

    Header header;
    header.keepAlpha = limits.keepAlpha;
    if (!ReadHeader(reader.png, reader.info, header)) throw CodecError(Damaged(state));
    PrepareImage(target, static_cast<int>(header.width), static_cast<int>(header.height), header.format, limits);
    if (header.format == QImage::Format_Mono)
        target.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    else if (header.format == QImage::Format_Indexed8)
        target.setColorTable(PaletteOf(reader.png, reader.info, header.bitDepth));

    if (!ReadPixels(reader.png, header.passes, target)) {
        target = QImage();
        throw CodecError(Damaged(state));
    }
}

ImageInfo ProbePng(Bytes head) {
    if (head.size() < 8) throw NeedMoreData();
    if (png_sig_cmp(head.data(), 0, 8) != 0) throw CodecError("not a PNG file");
    if (head.size() < 8 + 8 + 13) throw NeedMoreData();
    const std::uint8_t* ihdr = head.data() + 8;
    if (std::memcmp(ihdr + 4, "IHDR", 4) != 0) throw CodecError("the PNG file does not start with its header chunk");
    auto u32 = [](const std::uint8_t* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    const std::uint32_t width = u32(ihdr + 8);
    const std::uint32_t height = u32(ihdr + 12);
    const int bitDepth = ihdr[16];
    const int colorType = ihdr[17];
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        throw CodecError("invalid PNG image size");
    int bits = 24;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        bits = 8;
    else if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        bits = bitDepth == 1 ? 1 : bitDepth == 16 ? 16 : 8;
    return ImageInfo{static_cast<int>(width), static_cast<int>(height), bits};
}

}  // namespace tolvane::imaging
