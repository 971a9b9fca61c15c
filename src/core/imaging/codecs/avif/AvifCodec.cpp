// AVIF through libavif and the AV1 codecs it was built with. The header is parsed first, so
// the size is checked against the limits before any plane is decoded; the YUV planes are
// then converted straight into the working image's blue-first rows.

#include <avif/avif.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Rotate.h"

namespace tolvane::imaging {

namespace {

// The deleter lets the unique_ptr destroy the decoder on every way out of a function, including
// the CodecError thrown by Check.
struct DecoderDeleter {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<avifDecoder, DecoderDeleter>;

// Turns any libavif status other than OK into a CodecError that names the failed step and adds
// libavif's own text for the status.
void Check(avifResult result, const char* what) {
    if (result != AVIF_RESULT_OK)
        throw CodecError(std::string(what) + " (libavif: " + avifResultToString(result) + ")");
}

// A decoder that has parsed the file's header.
Decoder Parse(Bytes data) {
    Decoder decoder(avifDecoderCreate());
    if (!decoder) throw CodecError("out of memory for the AVIF decoder");
    decoder->maxThreads = 1;  // the run engine decodes several files at once
    // Files that break libavif's strict conformance checks are still decoded.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    Check(avifDecoderSetIOMemory(decoder.get(), data.data(), data.size()), "the AVIF data cannot be read");
    // Parsing reads only the container's description (size, frame count, rotation and mirroring),
    // not the pixel planes, so probing stays cheap.
    Check(avifDecoderParse(decoder.get()), "the AVIF data is damaged or cut short");
    return decoder;
}

// The irot angle counts anticlockwise quarter turns: an odd count (1 = 90°, 3 = 270°) swaps width
// and height.
bool TurnsQuarter(const avifImage& image) {
    return (image.transformFlags & AVIF_TRANSFORM_IROT) && (image.irot.angle % 2) == 1;
}

// The rotation first, then the mirroring, as the format orders them.
void ApplyTransforms(const avifImage& image, QImage& target) {
    // Angle 1 rotates by 90 and angle 3 by 270; angle 0 rotates nothing.
    if ((image.transformFlags & AVIF_TRANSFORM_IROT) && image.irot.angle % 4 != 0)
        target = ops::RotateImage(target, 90 * (image.irot.angle % 4));  // both anticlockwise
    if (image.transformFlags & AVIF_TRANSFORM_IMIR)
        target = ops::MirrorImage(
            target, image.imir.mode == 0 ? ops::MirrorDirection::Vertical : ops::MirrorDirection::Horizontal);
}

}  // namespace

// Reports the size as it will be displayed, so a quarter-turned 100 x 50 image gives 50 x 100, and
// at least one frame even when the count is zero.
ImageInfo ProbeAvif(Bytes data) {
    const Decoder decoder = Parse(data);
    ImageInfo info{int(decoder->image->width), int(decoder->image->height), 24};
    if (TurnsQuarter(*decoder->image)) std::swap(info.width, info.height);
    info.frames = std::max(1, decoder->imageCount);
    return info;
}

void DecodeAvif(Bytes data, QImage& target, const DecodeLimits& limits) {
    const Decoder decoder = Parse(data);
    const std::int64_t width = decoder->image->width;
    const std::int64_t height = decoder->image->height;
    // The limits are checked on the header's size before any plane is decoded.
    CheckDimensions(width, height, limits);
    // The libavif field is 32-bit, so the pixel limit is capped at UINT32_MAX, and larger frames
    // are refused during decoding.
    decoder->imageSizeLimit = std::uint32_t(std::min<std::int64_t>(limits.maxPixels, UINT32_MAX));
    Check(avifDecoderNextImage(decoder.get()), "the AVIF image cannot be decoded");
    // The target is sized from the header, so a frame of any other size would not fit the rows the
    // conversion writes into.
    if (std::int64_t(decoder->image->width) != width || std::int64_t(decoder->image->height) != height)
        throw CodecError("the AVIF image is not the size its header gives");
    // Alpha is kept only when the caller asks for it and the file has an alpha plane.
    const bool keepAlpha = limits.keepAlpha && decoder->image->alphaPlane != nullptr;
    PrepareImage(target, int(width), int(height), keepAlpha ? QImage::Format_RGBA8888 : QImage::Format_BGR888, limits);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoder->image);
    rgb.format = keepAlpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.pixels = target.bits();
    // The conversion writes straight into the target's rows, using its real stride so that row
    // padding is respected.
    rgb.rowBytes = std::uint32_t(target.bytesPerLine());
    Check(avifImageYUVToRGB(decoder->image, &rgb), "the AVIF image cannot be converted to RGB");
    if (keepAlpha) target.convertTo(QImage::Format_ARGB32);
    // The transforms come after conversion, so a quarter turn changes the target's final width and
    // height.
    ApplyTransforms(*decoder->image, target);
}

void EncodeAvif(const QImage& image, std::FILE* out, int quality, int speed, const EmbeddedMetadata& metadata) {
    // Transparency goes in as RGBA (its alpha plane coded losslessly), other pictures as BGR.
    const bool alpha = HasTransparency(image);
    const QImage pixels = alpha ? image.convertToFormat(QImage::Format_RGBA8888) : BilevelOrBgr24(image, false);
    if (pixels.isNull()) throw CodecError("out of memory for the AVIF image");
    const std::unique_ptr<avifImage, void (*)(avifImage*)> yuv(
        avifImageCreate(std::uint32_t(pixels.width()), std::uint32_t(pixels.height()), 8, AVIF_PIXEL_FORMAT_YUV420),
        avifImageDestroy);
    if (!yuv) throw CodecError("out of memory for the AVIF image");
    // These tags are written into the file, and the matrix and range also steer the RGB-to-YUV
    // conversion below.
    yuv->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
    yuv->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    yuv->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    yuv->yuvRange = AVIF_RANGE_FULL;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, yuv.get());
    rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.pixels = const_cast<std::uint8_t*>(pixels.constBits());  // only read
    rgb.rowBytes = std::uint32_t(pixels.bytesPerLine());
    Check(avifImageRGBToYUV(yuv.get(), &rgb), "the image cannot be converted for AVIF");
    // Each metadata block is attached only when it is non-empty.
    if (!metadata.icc.isEmpty())
        avifImageSetProfileICC(yuv.get(), reinterpret_cast<const std::uint8_t*>(metadata.icc.constData()),
                               size_t(metadata.icc.size()));
    if (!metadata.exif.isEmpty())
        avifImageSetMetadataExif(yuv.get(), reinterpret_cast<const std::uint8_t*>(metadata.exif.constData()),
                                 size_t(metadata.exif.size()));
    if (!metadata.xmp.isEmpty())
        avifImageSetMetadataXMP(yuv.get(), reinterpret_cast<const std::uint8_t*>(metadata.xmp.constData()),
                                size_t(metadata.xmp.size()));

    const std::unique_ptr<avifEncoder, void (*)(avifEncoder*)> encoder(avifEncoderCreate(), avifEncoderDestroy);
    if (!encoder) throw CodecError("out of memory for the AVIF encoder");
    // Quality 100 is the finest quantiser (0), quality 0 the coarsest (63).
    const int quantizer = (100 - std::clamp(quality, 0, 100)) * AVIF_QUANTIZER_WORST_QUALITY / 100;
    // Equal minimum and maximum pin a single quantiser for the whole image.
    encoder->minQuantizer = quantizer;
    encoder->maxQuantizer = quantizer;
    // Speed outside libavif's range is clamped to the nearest end.
    encoder->speed = std::clamp(speed, AVIF_SPEED_SLOWEST, AVIF_SPEED_FASTEST);
    encoder->maxThreads = 1;
    avifRWData output = AVIF_DATA_EMPTY;
    const avifResult result = avifEncoderWrite(encoder.get(), yuv.get(), &output);
    // The output buffer is taken over before Check, so it is freed even when encoding failed and
    // Check throws.
    const std::unique_ptr<avifRWData, void (*)(avifRWData*)> owned(&output, avifRWDataFree);
    Check(result, "the image cannot be encoded as AVIF");
    WriteAll(out, output.data, output.size);
}

}  // namespace tolvane::imaging
