#pragma once
// Reading a photo's EXIF with Exiv2, for the few values a read or a stamp needs. Internal to
// the imaging area: it hands out Exiv2's own types.

// Exiv2 0.27 still hands out std::auto_ptr, which C++17 deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging {

// Exiv2's XMP toolkit must be set up once before threads use it; every caller of Exiv2
// goes through here first.
void PrepareExiv2();

// The kinds of file whose metadata we read, told by their signature. Bmff: the ISO base media
// files (HEIC, AVIF) and JPEG XL's container.
enum class MetadataFile { Other, Jpeg, Png, Tiff, Webp, Bmff };
MetadataFile MetadataFileOf(Bytes data);

// Where a PNG's first IDAT chunk begins: the place for chunks that readers must meet before
// the image data. nullopt when the chunks end, or the bytes do, before one.
std::optional<size_t> PngImageDataStart(Bytes png);

// The EXIF of a JPEG, PNG or TIFF file held in memory (the kind told by its signature),
// possibly cut short after its headers. A PNG's EXIF is its eXIf chunk, honoured only
// before the image data as that chunk's definition asks. Empty when the file has none, is
// of another kind or its metadata is damaged.
Exiv2::ExifData ReadExif(Bytes data);

// The value of `key` as a whole number, or `fallback` when it is missing or not a number.
long ExifNumber(const Exiv2::ExifData& exif, const char* key, long fallback);

// The value of `key` as text, trimmed; empty when it is missing.
QString ExifText(const Exiv2::ExifData& exif, const char* key);

// The EXIF of a file on disk (only a regular file is opened; a TIFF is read whole, other kinds
// up to their metadata); empty when it has none.
Exiv2::ExifData ReadExifOfFile(const QString& fileName);

// A date and time entry ("YYYY:MM:DD HH:MM:SS", the camera's local time); invalid when the
// entry is missing, blank or zero.
QDateTime ExifDateTime(const Exiv2::ExifData& exif, const char* key);

}  // namespace tolvane::imaging
