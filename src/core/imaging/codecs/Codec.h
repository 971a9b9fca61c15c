#pragma once
// What every codec shares: the input span, the technical error, the decode limits, and the
// routine that sizes a target image (reusing its buffer when it can: on the machines we
// run on, first-touch of fresh memory costs far more than writing memory again).
//
// Working images come in five formats: Format_Mono (1 bit), Format_Indexed8 (palette),
// Format_Grayscale8, Format_Grayscale16 and Format_BGR888 (24-bit, bytes blue, green, red).
// Alpha is dropped (colour values kept as stored) unless a read asks to keep it for an output
// that holds it: an image with transparency then comes as a sixth, Format_ARGB32 (not
// premultiplied), which the operations carry through and the alpha-holding writers store.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::imaging {

using Bytes = std::span<const std::uint8_t>;

// A codec's technical reason for failing ("truncated RLE data", "unsupported bit depth 7").
// The file-level routines add the file name before the user sees it.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A header probe ran out of bytes: the caller may retry with more of the file.
class NeedMoreData : public CodecError {
public:
    NeedMoreData() : CodecError("the file ends inside its header") {}
};

// The largest image read unless the user allows more: about 179 megapixels, the limit that
// common imaging libraries refuse above. A 35-byte GIF or a 64-byte RLE bitmap can claim
// 16383 x 16383 pixels; below this limit no file can make us allocate much over half a
// gigabyte for its 24-bit pixels.
inline constexpr std::int64_t kDefaultPixelLimit = 178'956'970;

struct DecodeLimits {
    std::int64_t maxPixels = kDefaultPixelLimit;
    // A reader of a format with transparency (PNG, WebP, AVIF, HEIC, JPEG XL) delivers an
    // image that has some as Format_ARGB32 instead of dropping it.
    bool keepAlpha = false;
};

struct ImageInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 1, 8, 16 or 24: the depth the image has once read
    int frames = 1;        // an animation's frame count (a read gives the first frame)
};

// Metadata an encoder of a newer format stores in its file, each part possibly empty: EXIF
// as a TIFF structure (without the "Exif\0\0" of a JPEG segment), an XMP packet, an ICC profile.
struct EmbeddedMetadata {
    QByteArray exif;
    QByteArray xmp;
    QByteArray icc;
};

// Makes `target` a width x height image of `format`, reusing its pixel buffer when it
// already has that shape and is not shared. Checks the size against the limits before any
// allocation; throws CodecError when it is not positive, too large, or memory runs out.
// The pixels are left as they were (callers overwrite every row).
void PrepareImage(QImage& target, int width, int height, QImage::Format format, const DecodeLimits& limits);

// Checks a size read from a header (positive, within the limits) without allocating.
void CheckDimensions(std::int64_t width, std::int64_t height, const DecodeLimits& limits);

// 1, 8, 16 or 24 for the working formats above (24 for anything else).
int BitsPerPixel(const QImage& image);

// The image as an encoder wants it: Format_Mono when it is bilevel and the encoder can
// write bilevel, else Format_BGR888. Returns `image` itself when nothing needs converting.
QImage BilevelOrBgr24(const QImage& image, bool bilevelWritable);

// Runs an encoder into memory and returns what it wrote. The stream is a memory file with a
// descriptor, so writers that seek and read back (libtiff) work as on a disk file. Throws
// CodecError when memory runs out; what the encoder throws passes through.
QByteArray EncodeToMemory(const std::function<void(std::FILE* out)>& encode);

// Writes an encoder's finished bytes to `out`; throws CodecError when they do not all go.
void WriteAll(std::FILE* out, const void* bytes, std::size_t size);

// The image's rows as packed RGB (3 bytes a pixel, no row padding), for the encoders of
// libraries that take that layout.
std::vector<std::uint8_t> PackedRgb(const QImage& image);

// True for Format_Mono / Format_MonoLSB.
bool IsBilevel(const QImage& image);

// True when the image carries alpha and some pixel is not fully opaque: what an encoder that
// can store transparency writes with an alpha channel.
bool HasTransparency(const QImage& image);

}  // namespace tolvane::imaging
