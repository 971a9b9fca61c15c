#pragma once
// A photo's metadata carried from its source file into an output: EXIF, XMP, IPTC and the
// ICC profile, read and written with Exiv2. What the output's pixels made untrue is mended
// on the way: the orientation of a photo that was read upright, the pixel sizes, and the
// EXIF thumbnail, which is drawn again from the output.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>
#include <optional>

#include "core/imaging/LosslessTurn.h"
#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging {

struct MetadataParts;  // Exiv2's own types, kept out of this header

// What a source carried; null when it had nothing that an output could keep. Shared and
// never changed once read, so a file read on one thread can be written on another.
using SourceMetadata = std::shared_ptr<const MetadataParts>;

// The metadata of a JPEG, PNG or TIFF file held in memory (told by its signature). Null for
// other kinds, for none, and where the metadata is too damaged to read (a photo's pixels
// never fail for their metadata's sake). `readUpright`: the read that goes with it turns the
// photo upright by its orientation, which outputs then record as 1. `turnedLosslessly`: the
// output is this JPEG turned in its compressed form (orientation included), so its EXIF
// thumbnail is the source's turned the same way rather than drawn from a decode of it.
SourceMetadata ReadMetadata(Bytes file, bool readUpright, std::optional<Turn> turnedLosslessly = std::nullopt);

// What a source's library handed out in blocks (a HEIC's, through libheif), as metadata to
// carry on; null when there is none or it cannot be read.
SourceMetadata MetadataFromBlocks(const EmbeddedMetadata& blocks, bool readUpright);

// The file types that can hold what a source carried.
enum class MetadataHolder { Jpeg, Png, Tiff };

// What the written image is, for mending the metadata.
struct WrittenImage {
    QSize size;
    bool grey = false;  // one channel: a colour profile no longer fits, a grey one does
    QImage picture;     // for the new EXIF thumbnail; null: drawn from the file's own JPEG data
};

// `encoded`, a complete file of kind `holder`, with `metadata` written into it and mended for
// `written`. When a part cannot be written (an EXIF block too large for a JPEG segment, say)
// the thumbnail goes first, then the EXIF, then everything: the image itself is always kept.
QByteArray EmbedMetadata(const QByteArray& encoded, MetadataHolder holder, const MetadataParts& metadata,
                         const WrittenImage& written);

// The parts of `metadata` that the encoders of WebP, AVIF, HEIC and JPEG XL store themselves,
// mended for `written` as EmbedMetadata mends them (the EXIF without its thumbnail: those
// formats have previews of their own). IPTC has no place there and is left out.
EmbeddedMetadata MetadataBlocks(const MetadataParts& metadata, const WrittenImage& written);

}  // namespace tolvane::imaging
