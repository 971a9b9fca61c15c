// HEIC/HEIF through libheif: the primary image, with the file's rotation, mirroring and crop
// applied by libheif so that it comes upright. The handle's size (already the upright one) is
// checked against the limits before the image is decoded.

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

namespace {

void Check(const heif_error& error, const char* what) {
    // A null message from libheif falls back to "unknown error".
    if (error.code != heif_error_Ok)
        throw CodecError(std::string(what) + " (libheif: " + (error.message ? error.message : "unknown error") + ")");
}

using Context = std::unique_ptr<heif_context, void (*)(heif_context*)>;
using Handle = std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)>;
using Image = std::unique_ptr<heif_image, void (*)(const heif_image*)>;

Context NewContext() {
    Context context(heif_context_alloc(), heif_context_free);
    if (!context) throw CodecError("out of memory for the HEIF reader");
    return context;
}

struct Opened {
    // Declared before primary, so the handle is released before the context that owns it.
    Context context = NewContext();
    Handle primary{nullptr, heif_image_handle_release};
};

// `data` must outlive the result: libheif reads it in place.
Opened Open(Bytes data) {
    Opened opened;
    // The context reads data in place, so the Opened result must not outlive data.
    Check(heif_context_read_from_memory_without_copy(opened.context.get(), data.data(), data.size(), nullptr),
          "the HEIF data is damaged or cut short");
    heif_image_handle* handle = nullptr;
    Check(heif_context_get_primary_image_handle(opened.context.get(), &handle), "the HEIF file has no primary image");
    opened.primary.reset(handle);
    return opened;
}

heif_error WriteToStream(heif_context*, const void* data, size_t size, void* stream) {
    // A zero-size write succeeds without touching the stream; a short fwrite reports an encoding
    // error to libheif.
    if (size != 0 && std::fwrite(data, 1, size, static_cast<std::FILE*>(stream)) != size)
        return {heif_error_Encoding_error, heif_suberror_Cannot_write_output_data, "the file could not be written"};
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

}  // namespace

ImageInfo ProbeHeif(Bytes data) {
    const Opened opened = Open(data);
    // Reports the upright size and always 24 bits, whether or not the image has alpha.
    return ImageInfo{heif_image_handle_get_width(opened.primary.get()),
                     heif_image_handle_get_height(opened.primary.get()), 24};
}

void DecodeHeif(Bytes data, QImage& target, const DecodeLimits& limits) {
    const Opened opened = Open(data);
    const int width = heif_image_handle_get_width(opened.primary.get());
    const int height = heif_image_handle_get_height(opened.primary.get());
    // The upright size is checked first, then the coded one.
    CheckDimensions(width, height, limits);
    // The coded size (before a rotation) bounds what libheif allocates for its planes.
    CheckDimensions(heif_image_handle_get_ispe_width(opened.primary.get()),
                    heif_image_handle_get_ispe_height(opened.primary.get()), limits);
    const std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options) throw CodecError("out of memory for the HEIF decoder");
    // Rotation, mirroring and crop are applied by libheif, and high-bit-depth images are reduced
    // to 8 bits.
    options->ignore_transformations = 0;
    options->convert_hdr_to_8bit = 1;
    // Alpha is kept only when the caller asks for it and the image has an alpha channel.
    const bool keepAlpha = limits.keepAlpha && heif_image_handle_has_alpha_channel(opened.primary.get());
    heif_image* decoded = nullptr;
    Check(heif_decode_image(opened.primary.get(), &decoded, heif_colorspace_RGB,
                            keepAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get()),
          "the HEIF image cannot be decoded");
    const Image image(decoded, heif_image_release);
    // The size of the decoded plane is used for the target, not the handle's size.
    const int outWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int outHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    const int pixelBytes = keepAlpha ? 4 : 3;
    int stride = 0;
    const std::uint8_t* rgb = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // Rejects a missing plane, a depth other than 8 bits, or a stride too short to hold a row.
    if (!rgb || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8 ||
        stride < outWidth * pixelBytes)
        throw CodecError("libheif delivered no 8-bit RGB image");
    if (keepAlpha) {
        PrepareImage(target, outWidth, outHeight, QImage::Format_RGBA8888, limits);
        // RGBA rows are copied straight into RGBA8888, which is then converted in place to ARGB32.
        for (int y = 0; y < outHeight; ++y)
            std::memcpy(target.scanLine(y), rgb + std::ptrdiff_t(stride) * y, std::size_t(outWidth) * 4);
        target.convertTo(QImage::Format_ARGB32);
        return;
    }
    PrepareImage(target, outWidth, outHeight, QImage::Format_BGR888, limits);
    // Interleaved RGB is stored as BGR888 by swapping red and blue on each row.
    for (int y = 0; y < outHeight; ++y) SwapRedAndBlue(rgb + std::ptrdiff_t(stride) * y, target.scanLine(y), outWidth);
}

EmbeddedMetadata ReadHeifMetadata(Bytes data) {
    const Opened opened = Open(data);
    heif_image_handle* handle = opened.primary.get();
    EmbeddedMetadata metadata;
    // Takes only the first block of the given type, optionally filtered by content type. Any
    // lookup or read failure yields an empty array.
    const auto block = [&](const char* type, const char* contentType) {
        heif_item_id id = 0;
        if (heif_image_handle_get_list_of_metadata_block_IDs(handle, type, &id, 1) != 1) return QByteArray();
        if (contentType && std::string(heif_image_handle_get_metadata_content_type(handle, id)) != contentType)
            return QByteArray();
        QByteArray bytes(qsizetype(heif_image_handle_get_metadata_size(handle, id)), Qt::Uninitialized);
        if (heif_image_handle_get_metadata(handle, id, bytes.data()).code != heif_error_Ok) return QByteArray();
        return bytes;
    };
    // The EXIF item starts with the offset of its TIFF header.
    if (const QByteArray exif = block("Exif", nullptr); exif.size() > 4) {
        // The offset is a 4-byte big-endian value.
        const std::uint32_t offset = (std::uint32_t(std::uint8_t(exif[0])) << 24) |
                                     (std::uint32_t(std::uint8_t(exif[1])) << 16) |
                                     (std::uint32_t(std::uint8_t(exif[2])) << 8) | std::uint8_t(exif[3]);
        // The 4-byte prefix and then offset more bytes are skipped: offset 0 keeps everything
        // after the prefix. An offset reaching the end leaves exif empty.
        if (offset < std::uint32_t(exif.size() - 4)) metadata.exif = exif.mid(4 + qsizetype(offset));
    }
    // XMP is looked up as a "mime" block with the RDF/XML content type.
    metadata.xmp = block("mime", "application/rdf+xml");
    // Only a raw ICC profile is read; when the read fails, icc stays empty.
    if (const size_t size = heif_image_handle_get_raw_color_profile_size(handle); size > 0) {
        QByteArray icc(qsizetype(size), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok) metadata.icc = icc;
    }
    return metadata;
}

namespace {

// The picture as libheif takes it: interleaved RGBA when it has transparency, else RGB.
Image HeifPicture(const QImage& image) {
    // Transparent images go in as RGBA; all others as 24-bit BGR, whose rows are swapped to RGB
    // below.
    const bool alpha = HasTransparency(image);
    const QImage pixels = alpha ? image.convertToFormat(QImage::Format_RGBA8888) : BilevelOrBgr24(image, false);
    if (pixels.isNull()) throw CodecError("out of memory for the HEIC image");
    heif_image* rawImage = nullptr;
    Check(heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage),
          "out of memory for the HEIC image");
    Image picture(rawImage, heif_image_release);
    // The single interleaved plane is 8 bits a sample and sized to the picture.
    Check(heif_image_add_plane(picture.get(), heif_channel_interleaved, pixels.width(), pixels.height(), 8),
          "out of memory for the HEIC image");
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t* row = plane + std::ptrdiff_t(stride) * y;
        // RGBA rows are copied as they are, while BGR rows have red and blue swapped into
        // libheif's RGB order.
        if (alpha)
            std::memcpy(row, pixels.constScanLine(y), std::size_t(pixels.width()) * 4);
        else
            SwapRedAndBlue(pixels.constScanLine(y), row, pixels.width());
    }
    return picture;
}

}  // namespace

// True only when the installed libheif has an HEVC encoder.
bool CanEncodeHeif() { return heif_have_encoder_for_format(heif_compression_HEVC) != 0; }

void EncodeHeif(const QImage& image, std::FILE* out, int quality, const EmbeddedMetadata& metadata) {
    const Context context = NewContext();
    heif_encoder* rawEncoder = nullptr;
    Check(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder),
          "this system's libheif has no HEIC encoder");
    const std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> encoder(rawEncoder, heif_encoder_release);
    // The quality is clamped to 0..100 before being passed to the encoder.
    Check(heif_encoder_set_lossy_quality(encoder.get(), std::clamp(quality, 0, 100)), "the HEIC quality is refused");

    const Image picture = HeifPicture(image);
    // An embedded ICC profile is attached to the picture as a raw "prof" profile before encoding.
    if (!metadata.icc.isEmpty())
        Check(heif_image_set_raw_color_profile(picture.get(), "prof", metadata.icc.constData(),
                                               size_t(metadata.icc.size())),
              "the colour profile cannot be stored");

    heif_image_handle* rawHandle = nullptr;
    // Encodes with libheif's default options; the handle returned is the one that EXIF and XMP
    // attach to.
    Check(heif_context_encode_image(context.get(), picture.get(), encoder.get(), nullptr, &rawHandle),
          "the image cannot be encoded as HEIC");
    const Handle handle(rawHandle, heif_image_handle_release);
    if (!metadata.exif.isEmpty())
        Check(heif_context_add_exif_metadata(context.get(), handle.get(), metadata.exif.constData(),
                                             int(metadata.exif.size())),
              "the EXIF data cannot be stored");
    if (!metadata.xmp.isEmpty())
        Check(heif_context_add_XMP_metadata(context.get(), handle.get(), metadata.xmp.constData(),
                                            int(metadata.xmp.size())),
              "the XMP data cannot be stored");
    // A version-1 writer whose callback receives out as its stream argument.
    heif_writer writer{1, WriteToStream};
    Check(heif_context_write(context.get(), &writer, out), "the HEIC file cannot be written");
}

}  // namespace tolvane::imaging
