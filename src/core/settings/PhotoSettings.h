#pragma once
// The photo options (imaging/PhotoOptions.h) in Option.ini: section Photo, whose keys no
// other section shares.
//
//   [Photo]
//   JpegQuality=75          integer 1..100
//   JpegProgressive=0       boolean
//   PngLevel=1              integer 0..9
//   TiffCompression=auto    auto | none | lzw | deflate | packbits
//   AutoOrient=1            boolean: turn photos upright by their EXIF orientation
//   LosslessTurns=1         boolean: quarter turns and mirrors of JPEGs without re-encoding
//   TrimPartialBlocks=0     boolean: such a turn cuts off partial edge blocks instead of re-encoding
//   KeepMetadata=1          boolean: EXIF, XMP, IPTC and ICC profile carried into outputs
//   WebpQuality=80          integer 0..100
//   WebpLossless=0          boolean
//   AvifQuality=60          integer 0..100
//   AvifSpeed=6             integer 0..10
//   HeifQuality=50          integer 0..100
//   JxlQuality=90           integer 0..100
//   JxlLossless=0           boolean
//   JxlLosslessJpeg=0       boolean: a JPEG only converted to JPEG XL is re-packed without loss
//
// A missing key, a number out of range or an unknown name gives the default. A JpegQuality
// other than the default counts as the user's choice (EncodeOptions::jpegQualityChosen). The windows
// bind their controls to PhotoOptions and call these two routines; the CLI reads them as
// the defaults of its flags.

#include <QString>
#include <optional>

#include "core/imaging/PhotoOptions.h"
#include "core/settings/IniFile.h"

namespace tolvane::settings {

imaging::PhotoOptions LoadPhotoOptions(const IniFile& file);

// Writes every key of section Photo, in the order above. Throws SettingsWriteError at a
// refused key; the keys after it are not written.
void SavePhotoOptions(IniFile& file, const imaging::PhotoOptions& options);

// The names used in the file and on the command line; nullopt for an unknown name.
QString TiffCompressionName(imaging::TiffCompression compression);
std::optional<imaging::TiffCompression> TiffCompressionFromName(const QString& name);

}  // namespace tolvane::settings
