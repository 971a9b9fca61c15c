#pragma once
// The photo-aware options of a run: how outputs are encoded, whether a photo is turned
// upright on reading, how images are resized and what happens to a source's metadata. One
// plain struct, so the settings file, the CLI and the windows bind to the same values;
// settings/PhotoSettings.h stores it in Option.ini.
//
// The defaults are what a photographer expects, and they give the program's earlier output
// wherever that was not a fault: JPEG at quality 75 baseline, PNG at level 1, TIFF with LZW
// (Group 4 for bilevel images).

namespace tolvane::imaging {

enum class TiffCompression {
    Auto,  // Group 4 for bilevel images, LZW with horizontal differencing for the rest
    None,
    Lzw,      // with horizontal differencing
    Deflate,  // with horizontal differencing
    PackBits,
};

// How the writers encode. Values out of range are clamped by the writers.
struct EncodeOptions {
    int jpegQuality = 75;          // 1..100
    bool jpegProgressive = false;  // progressive scans instead of one baseline scan
    int pngLevel = 1;              // zlib level 0..9; 1 is fast with files a little larger
    TiffCompression tiffCompression = TiffCompression::Auto;
    int webpQuality = 80;       // 0..100, lossy
    bool webpLossless = false;  // exact pixels instead of the lossy quality
    int avifQuality = 60;       // 0..100 (100: the finest quantiser)
    int avifSpeed = 6;          // 0 (slowest, smallest) .. 10 (fastest)
    int heifQuality = 50;       // 0..100, lossy
    int jxlQuality = 90;        // 0..100, lossy; 90 is a visually lossless distance of 1
    bool jxlLossless = false;   // exact pixels instead of the lossy quality
    // A JPEG source written as JPEG XL without any pixel operation is re-packed losslessly
    // (its DCT data kept, the original JPEG rebuildable bit for bit).
    bool jxlLosslessJpeg = false;
    // The user chose jpegQuality (a value other than the default, or one given on the command
    // line). Otherwise a JPEG that a turn must re-encode keeps the quality it was written at.
    bool jpegQualityChosen = false;

    friend bool operator==(const EncodeOptions&, const EncodeOptions&) = default;
};

// How the readers deliver an image.
struct ReadOptions {
    // A photo whose EXIF orientation is not 1 (top-left) is turned upright as it is read,
    // and sizes read from headers are the upright ones.
    bool autoOrient = true;
    // An image with transparency keeps it (see DecodeLimits::keepAlpha). Not a stored
    // setting: a run sets it for each file whose output format holds alpha.
    bool keepAlpha = false;

    friend bool operator==(const ReadOptions&, const ReadOptions&) = default;
};

struct PhotoOptions {
    ReadOptions read;
    EncodeOptions encode;
    // A JPEG only quarter-turned and/or mirrored and written as JPEG is transformed in its
    // compressed form, without generation loss, when the transform is exact for its size.
    bool losslessTurns = true;
    // Where such a turn is not exact for the size, the partial edge blocks are cut off (up to
    // 15 pixels on a side) so the turn stays lossless, instead of re-encoding the pixels.
    bool trimPartialBlocks = false;
    // A source's EXIF, XMP, IPTC and ICC profile are written into outputs that can hold them
    // (JPEG, PNG, TIFF), with the EXIF sizes, orientation and thumbnail made true again.
    bool keepMetadata = true;

    friend bool operator==(const PhotoOptions&, const PhotoOptions&) = default;
};

}  // namespace tolvane::imaging
