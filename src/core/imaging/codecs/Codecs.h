#pragma once
// Every codec's entry points. Decoders read a whole file held in memory into a working
// image (see Codec.h for the formats); probes read width, height and depth from the first
// bytes of a file without decoding pixels (throwing NeedMoreData when the bytes end too
// soon); encoders write to an open stream. All of them throw CodecError with a technical
// reason; none of them knows the file's name.

#include <QString>
#include <cstdio>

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

// A few raster formats through ImageMagick, read by the named coder ("PSD", "SGI", ...) and
// only when it is one the program allows.
void DecodeMagick(Bytes data, const char* coder, QImage& target, const DecodeLimits& limits);

}  // namespace tolvane::imaging
