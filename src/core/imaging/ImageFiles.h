#pragma once
// Reading and writing image files. The codec is chosen by the file name's lower-cased
// extension alone; the content is never sniffed. Every failure is a FileError naming the
// file and the reason. Writes are atomic: a failed write leaves the old file untouched.

#include "core/imaging/codecs/Codec.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <cstdio>

namespace tolvane::imaging {

// Reads `fileName` into `target`, replacing its image (its buffer is reused when the new
// image has the same shape). On failure `target` is left empty.
void LoadImageByExtension(const QString& fileName, QImage& target);
QImage LoadImageByExtension(const QString& fileName);

// Decodes a file's bytes with the reader its extension (with its dot, any case) names in the
// format table. Throws CodecError, leaving `target` empty, when the extension has no reader
// or the bytes cannot be read.
void DecodeByExtension(const QString& extension, Bytes data, QImage& target, const DecodeLimits& limits);

// Reads `fileName` for a preview: at least as large as the image fitted into `minimum`
// (keeping its aspect ratio), and smaller than the stored image where the codec can decode
// at a reduced scale (JPEG), so only a fraction of the work is done. Other formats are read
// in full. `fullSize`, when given, receives the stored image's size. Fails like
// LoadImageByExtension.
QImage LoadImageReduced(const QString& fileName, QSize minimum, QSize* fullSize = nullptr);

// Writes `source` to `fileName`, creating or replacing the file.
void SaveImageByExtension(const QImage& source, const QString& fileName);

// Encodes `source` into `out` with the writer that `fileName`'s extension chooses, for
// callers that write into a temporary of their own (the run engine). Failures are a
// FileError naming `fileName`.
void EncodeImageByExtension(const QImage& source, const QString& fileName, std::FILE* out);

// Width, height and bits per pixel from the file's header, without decoding the pixels
// (formats without a header we understand are decoded).
ImageInfo ReadImageInfo(const QString& fileName);

// The largest image, in pixels, that a reader accepts (default kDefaultPixelLimit). Files
// larger than any image within it could need are refused before they are read.
void SetPixelLimit(std::int64_t pixels);
std::int64_t PixelLimit();

}  // namespace tolvane::imaging
