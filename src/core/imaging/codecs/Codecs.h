#pragma once
// Every codec's entry points. Decoders read a whole file held in memory into a working
// image (see Codec.h for the formats); probes read width, height and depth from the first
// bytes of a file without decoding pixels (throwing NeedMoreData when the bytes end too
// soon); encoders write to an open stream. All of them throw CodecError with a technical
// reason; none of them knows the file's name.

#include <QString>
#include <cstdio>
#include <optional>

#include "core/imaging/PhotoOptions.h"
#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging {

// JPEG (libjpeg-turbo): baseline, progressive, greyscale, CMYK/YCCK (through its embedded
// ICC profile into sRGB when it has one, and the image's colour space then says sRGB).
// Written at the given quality (1..100, clamped), baseline or progressive.
void DecodeJpeg(Bytes data, QImage& target, const DecodeLimits& limits);
// A preview decode: the DCT scaled down by the most (1/8 .. 1/1) that still leaves the
// image at least as large as it is when fitted into minWidth x minHeight. `fullSize`, when
// given, receives the stored size. The pixel limit applies to the stored size, as for a
// full decode.
void DecodeJpegScaled(Bytes data, QImage& target, const DecodeLimits& limits, int minWidth, int minHeight,
                      QSize* fullSize = nullptr);
ImageInfo ProbeJpeg(Bytes head);
void EncodeJpeg(const QImage& image, std::FILE* out, int quality = 75, bool progressive = false);
// The quality (1..100) whose standard IJG scaling gives the luminance table nearest the
// file's; nullopt when the header cannot be read.
std::optional<int> EstimateJpegQuality(Bytes data);

// PNG (libpng): every colour type and depth, interlaced.
void DecodePng(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbePng(Bytes head);
// `level` is zlib's, 0..9 (clamped).
void EncodePng(const QImage& image, std::FILE* out, int level = 1);

// TIFF (libtiff): first page; bilevel stays 1-bit.
void DecodeTiff(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeTiff(Bytes head);
// Throws CodecError when libtiff finds fault with an entry of the file's first directory or
// of the EXIF and GPS directories it points to (unknown private tags aside).
void CheckTiffDirectories(Bytes data);
void EncodeTiff(const QImage& image, std::FILE* out, TiffCompression compression = TiffCompression::Auto);

// GIF (giflib): first frame at the logical screen size; written with at most 256 colours.
void DecodeGif(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeGif(Bytes head);
void EncodeGif(const QImage& image, std::FILE* out);

// Windows bitmap: 1/4/8/16/24/32-bit, RLE4/RLE8, bit fields, top-down, OS/2 headers.
enum class BmpDepth {
    BilevelOr24,  // bilevel images as 1-bit, every other depth as 24-bit
    AsStored,     // 1-bit, palette (with its table), grey (as a grey palette) and 24-bit as they are
};
void DecodeBmp(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeBmp(Bytes head);
void EncodeBmp(const QImage& image, std::FILE* out, BmpDepth depth = BmpDepth::BilevelOr24);

// Icons and cursors: the largest image of the file.
void DecodeIco(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeIco(Bytes head);

// ZSoft PCX: 1/2/4/8-bit palettes, 24-bit planes.
void DecodePcx(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbePcx(Bytes head);
void EncodePcx(const QImage& image, std::FILE* out);

// Portable any-map: P1-P6, maxval up to 65535.
enum class PnmKind { Bitmap, Graymap, Pixmap, AnyMap };
void DecodePnm(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbePnm(Bytes head);
void EncodePnm(const QImage& image, std::FILE* out, PnmKind kind);

// Targa: types 1, 2, 3, 9, 10, 11, both origins.
void DecodeTga(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeTga(Bytes head);
void EncodeTga(const QImage& image, std::FILE* out);

// The formats below are read as 24-bit colour (an alpha channel is dropped: working images
// carry none) and written from 24-bit colour, with the EmbeddedMetadata given (Codec.h).

// WebP (libwebp): a still image, or an animation's first frame on its canvas.
void DecodeWebp(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeWebp(Bytes head);
// The number of frames of an animated WebP, 1 for a still one.
int WebpFrameCount(Bytes data);
void EncodeWebp(const QImage& image, std::FILE* out, int quality, bool lossless, const EmbeddedMetadata& metadata = {});

// AVIF (libavif with the AV1 codecs it was built with): the primary image with its rotation
// and mirroring applied, so that it comes upright (probes give the upright size); written
// 8-bit 4:2:0.
void DecodeAvif(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeAvif(Bytes data);
void EncodeAvif(const QImage& image, std::FILE* out, int quality, int speed, const EmbeddedMetadata& metadata = {});

// HEIC/HEIF (libheif): the primary image with its rotation and mirroring applied, so it
// comes upright; probes give the upright size.
void DecodeHeif(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeHeif(Bytes data);
// The EXIF, XMP and ICC profile of the primary image, as libheif finds them.
EmbeddedMetadata ReadHeifMetadata(Bytes data);
// True when this system's libheif can write HEIC (it has an HEVC encoder).
bool CanEncodeHeif();
void EncodeHeif(const QImage& image, std::FILE* out, int quality, const EmbeddedMetadata& metadata = {});

// JPEG XL (libjxl): decoded upright (its orientation applied) in sRGB.
void DecodeJxl(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeJxl(Bytes head);
// Lossy at a quality (mapped to a Butteraugli distance as libjxl's own tools map it) or lossless.
void EncodeJxl(const QImage& image, std::FILE* out, int quality, bool lossless, const EmbeddedMetadata& metadata = {});
// A JPEG file re-packed as JPEG XL without loss: its DCT data kept, so the JPEG can be rebuilt
// bit for bit. Throws CodecError when the JPEG cannot be packed so, or when the packed file
// does not rebuild the original exactly.
QByteArray RepackJpegAsJxl(Bytes jpeg);

// Camera RAW (LibRaw): camera white balance, sRGB, 8 bits, turned upright.
void DecodeRaw(Bytes data, QImage& target, const DecodeLimits& limits);
// The size of a full decode, upright, read without developing the picture.
ImageInfo ProbeRaw(Bytes data);
// The preview the camera embedded (a JPEG or a bitmap), upright; false when there is none.
bool DecodeRawPreview(Bytes data, QImage& target, const DecodeLimits& limits);

// JPEG 2000 (OpenJPEG): a JP2 file or a bare codestream, told apart by their signatures.
bool IsJpeg2000(Bytes head);
void DecodeJpeg2000(Bytes data, QImage& target, const DecodeLimits& limits);
ImageInfo ProbeJpeg2000(Bytes data);

// A few raster formats through ImageMagick, read by the named coder ("PSD", "SGI", ...) and
// only when it is one the program allows.
void DecodeMagick(Bytes data, const char* coder, QImage& target, const DecodeLimits& limits);

}  // namespace tolvane::imaging
