// JPEG XL through libjxl. Decoding asks for 8-bit RGB (an alpha channel is left out unless a
// read keeps it, then RGBA) with the file's orientation applied; the basic info is read first so that the size is
// checked before the pixel buffer exists. A JPEG is re-packed through libjxl's JPEG transcoder and rebuilt from the
// packed file before it is accepted.

#include <jxl/decode.h>
#include <jxl/encode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

namespace {

using Decoder = std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)>;
using Encoder = std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)>;

// Both formats are interleaved 8-bit samples with no row alignment (the last field is 0), so a
// buffer in either holds exactly width × height × channels bytes with no padding between rows;
// DecodeJxl checks libjxl's requested size against that product.
constexpr JxlPixelFormat kRgb8{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
constexpr JxlPixelFormat kRgba8{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};

// The whole file is given and the input is closed straight away, so the decoder treats `data` as
// complete, and ProcessInput stops only at the events named in `events`.
Decoder NewDecoder(Bytes data, int events) {
    Decoder decoder(JxlDecoderCreate(nullptr), JxlDecoderDestroy);
    if (!decoder) throw CodecError("out of memory for the JPEG XL decoder");
    if (JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), data.data(), data.size()) != JXL_DEC_SUCCESS)
        throw CodecError("the JPEG XL decoder cannot be set up");
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

const char* const kDamaged = "the JPEG XL data is damaged or cut short";

// The size the decoder delivers: the coded size, turned as its orientation turns it.
QSize UprightSize(const JxlBasicInfo& info) {
    // Orientations from transpose onwards swap the axes. For example, a file coded as 4000×3000
    // with orientation 6 (rotate 90° clockwise) comes out of the decoder as 3000×4000.
    const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
    return turned ? QSize(int(info.ysize), int(info.xsize)) : QSize(int(info.xsize), int(info.ysize));
}

Encoder NewEncoder() {
    Encoder encoder(JxlEncoderCreate(nullptr), JxlEncoderDestroy);
    if (!encoder) throw CodecError("out of memory for the JPEG XL encoder");
    return encoder;
}

// The buffer starts at 64 KiB and doubles each time libjxl asks for more room. Resizing may move
// the buffer, so `next` is rebuilt from the byte count already written, never kept as an old
// pointer. A 150 KiB result grows the buffer 64 → 128 → 256 KiB and is then trimmed to 150 KiB.
std::vector<std::uint8_t> CollectOutput(JxlEncoder* encoder) {
    std::vector<std::uint8_t> out(std::size_t(64) << 10);
    std::uint8_t* next = out.data();
    std::size_t available = out.size();
    JxlEncoderStatus status;
    while ((status = JxlEncoderProcessOutput(encoder, &next, &available)) == JXL_ENC_NEED_MORE_OUTPUT) {
        const std::size_t used = std::size_t(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + used;
        available = out.size() - used;
    }
    if (status != JXL_ENC_SUCCESS) throw CodecError("libjxl could not encode the image");
    out.resize(std::size_t(next - out.data()));
    return out;
}

// The Butteraugli distance libjxl's own tools give a quality: 1.0 at 90, 0.1 at 100.
float DistanceFor(int quality) {
    // Quality is clamped to 0..100 first. From 30 up the distance falls linearly: 90 gives 0.1 +
    // 10 × 0.09 = 1.0, and 30 gives 6.4. Below 30 it grows exponentially: 10 gives 6.4 + 2.5⁴ /
    // 6.25 = 12.65, and 0 would give about 45.5, which the cap brings down to 25.
    const double q = std::clamp(quality, 0, 100);
    const double distance = q >= 30 ? 0.1 + (100 - q) * 0.09 : 6.4 + std::pow(2.5, (30 - q) / 5.0) / 6.25;
    return float(std::min(distance, 25.0));
}

// Exactly four characters of `type` are copied, so callers pass four-character codes, such as "xml
// " with its trailing space. The contents are stored uncompressed because the last argument is
// false.
void AddBox(JxlEncoder* encoder, const char* type, const QByteArray& contents) {
    JxlBoxType box;
    std::memcpy(box, type, 4);
    if (JxlEncoderAddBox(encoder, box, reinterpret_cast<const std::uint8_t*>(contents.constData()),
                         std::size_t(contents.size()), JXL_FALSE) != JXL_ENC_SUCCESS)
        throw CodecError(std::string("libjxl could not store the ") + type + " box");
}

// The JPEG that `jxl` rebuilds, or an empty array when it holds no JPEG reconstruction data.
QByteArray RebuildJpeg(Bytes jxl) {
    // The JPEG reconstruction event, when the file has one, arrives before the pixels. The full
    // image is still decoded, into a pixel buffer that is then dropped; only the JPEG bytes are
    // returned.
    const Decoder decoder = NewDecoder(jxl, JXL_DEC_JPEG_RECONSTRUCTION | JXL_DEC_FULL_IMAGE);
    QByteArray jpeg;
    bool reconstructing = false;
    std::vector<std::uint8_t> pixels;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        if (status == JXL_DEC_JPEG_RECONSTRUCTION) {
            reconstructing = true;
            // The first guess is twice the packed size, with a minimum of 4096 bytes. A 30000-byte
            // file starts with a 60000-byte buffer, and a 1000-byte file starts with 4096.
            jpeg.resize(std::max<qsizetype>(qsizetype(jxl.size()) * 2, 4096));
            JxlDecoderSetJPEGBuffer(decoder.get(), reinterpret_cast<std::uint8_t*>(jpeg.data()),
                                    std::size_t(jpeg.size()));
        } else if (status == JXL_DEC_JPEG_NEED_MORE_OUTPUT) {
            // Release returns how many bytes were left unwritten, so `used` is what the decoder
            // has filled. If a 60000-byte buffer is full, the buffer grows to 120000 bytes and the
            // decoder resumes writing at offset 60000.
            const qsizetype used = jpeg.size() - qsizetype(JxlDecoderReleaseJPEGBuffer(decoder.get()));
            jpeg.resize(jpeg.size() * 2);
            JxlDecoderSetJPEGBuffer(decoder.get(), reinterpret_cast<std::uint8_t*>(jpeg.data()) + used,
                                    std::size_t(jpeg.size() - used));
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            std::size_t size = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &kRgb8, &size) != JXL_DEC_SUCCESS)
                throw CodecError(kDamaged);
            pixels.resize(size);
            JxlDecoderSetImageOutBuffer(decoder.get(), &kRgb8, pixels.data(), size);
        } else if (status == JXL_DEC_FULL_IMAGE || status == JXL_DEC_SUCCESS) {
            // Without a reconstruction event the file carries no JPEG, so the empty array leads
            // RepackJpegAsJxl to reject the packing.
            if (!reconstructing) return {};
            // The last buffer handed to the decoder may be only partly filled, so the bytes it did
            // not write are cut off the end.
            jpeg.resize(jpeg.size() - qsizetype(JxlDecoderReleaseJPEGBuffer(decoder.get())));
            return jpeg;
        } else {
            throw CodecError(kDamaged);
        }
    }
}

}  // namespace

// Only the basic info is decoded, so a short prefix of the file is enough. NeedMoreData tells the
// caller to supply more bytes. The depth is always reported as 24, because decoding always yields
// 8-bit RGB, whatever the file's own bit depth.
ImageInfo ProbeJxl(Bytes head) {
    const Decoder decoder = NewDecoder(head, JXL_DEC_BASIC_INFO);
    const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
    if (status == JXL_DEC_NEED_MORE_INPUT) throw NeedMoreData();
    JxlBasicInfo info;
    if (status != JXL_DEC_BASIC_INFO || JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        throw CodecError("not a JPEG XL file, or its header is damaged");
    const QSize size = UprightSize(info);
    ImageInfo result{size.width(), size.height(), 24};
    if (info.have_animation) result.frames = 2;  // counting them needs every frame header; "more than one"
    return result;
}

void DecodeJxl(Bytes data, QImage& target, const DecodeLimits& limits) {
    const Decoder decoder = NewDecoder(data, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE);
    std::vector<std::uint8_t> rgb;
    QSize size;
    const JxlPixelFormat* format = &kRgb8;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        // Basic info comes before the request for a pixel buffer, so the size limits are checked
        // before anything is allocated. The limits use the coded width and height, whose product
        // is the same as that of the upright size.
        if (status == JXL_DEC_BASIC_INFO) {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) throw CodecError(kDamaged);
            CheckDimensions(info.xsize, info.ysize, limits);
            size = UprightSize(info);
            // Alpha is kept only when the caller asks for it and the file has it. Otherwise the
            // three-channel format makes libjxl drop the alpha.
            if (limits.keepAlpha && info.alpha_bits > 0) format = &kRgba8;
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            std::size_t bytes = 0;
            // An empty `size` means libjxl asked for a buffer before any basic info. The byte
            // count must match the upright size exactly: 3000×4000 in RGB must be 36,000,000
            // bytes, and any other value is refused.
            if (size.isEmpty() || JxlDecoderImageOutBufferSize(decoder.get(), format, &bytes) != JXL_DEC_SUCCESS ||
                bytes != std::size_t(size.width()) * std::size_t(size.height()) * format->num_channels)
                throw CodecError(kDamaged);
            rgb.resize(bytes);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), format, rgb.data(), bytes) != JXL_DEC_SUCCESS)
                throw CodecError(kDamaged);
        } else if (status == JXL_DEC_FULL_IMAGE) {
            break;  // the first frame is the picture
        } else {
            throw CodecError(kDamaged);
        }
    }
    // QImage pads each row to a multiple of 4 bytes, so pixels are copied row by row. RGBA rows
    // are always a multiple of 4 bytes; the result is then converted to ARGB32.
    if (format == &kRgba8) {
        PrepareImage(target, size.width(), size.height(), QImage::Format_RGBA8888, limits);
        const std::size_t row = std::size_t(size.width()) * 4;
        for (int y = 0; y < size.height(); ++y) std::memcpy(target.scanLine(y), rgb.data() + row * std::size_t(y), row);
        target.convertTo(QImage::Format_ARGB32);
        return;
    }
    PrepareImage(target, size.width(), size.height(), QImage::Format_BGR888, limits);
    const std::size_t row = std::size_t(size.width()) * 3;
    // The decoded rows are in RGB order and the target is BGR888, so each row is written with red
    // and blue exchanged.
    for (int y = 0; y < size.height(); ++y)
        SwapRedAndBlue(rgb.data() + row * std::size_t(y), target.scanLine(y), size.width());
}

void EncodeJxl(const QImage& image, std::FILE* out, int quality, bool lossless, const EmbeddedMetadata& metadata) {
    const Encoder encoder = NewEncoder();
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = std::uint32_t(image.width());
    info.ysize = std::uint32_t(image.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    const bool alpha = HasTransparency(image);
    if (alpha) {
        info.alpha_bits = 8;
        info.num_extra_channels = 1;
    }
    // A lossless frame has to keep the original colour space rather than libjxl's internal one, so
    // this flag follows `lossless`.
    info.uses_original_profile = lossless ? JXL_TRUE : JXL_FALSE;
    const bool boxes = !metadata.exif.isEmpty() || !metadata.xmp.isEmpty();
    // Boxes must be enabled on the encoder before any box is added further down.
    if (boxes && JxlEncoderUseBoxes(encoder.get()) != JXL_ENC_SUCCESS) throw CodecError("libjxl cannot store metadata");
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS)
        throw CodecError("libjxl refuses an image of this size");
    bool profiled = false;
    if (!metadata.icc.isEmpty())
        profiled =
            JxlEncoderSetICCProfile(encoder.get(), reinterpret_cast<const std::uint8_t*>(metadata.icc.constData()),
                                    std::size_t(metadata.icc.size())) == JXL_ENC_SUCCESS;
    // An ICC profile that is missing or that libjxl refuses falls back to plain sRGB, rather than
    // failing the save.
    if (!profiled) {
        JxlColorEncoding srgb;
        JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
        if (JxlEncoderSetColorEncoding(encoder.get(), &srgb) != JXL_ENC_SUCCESS)
            throw CodecError("libjxl refuses the sRGB colour encoding");
    }
    if (!metadata.exif.isEmpty()) {
        // The box starts with the offset of the TIFF header within it.
        QByteArray exif(4, '\0');
        // Four zero bytes give an offset of 0, so `metadata.exif` must begin with the TIFF header
        // itself.
        AddBox(encoder.get(), "Exif", exif + metadata.exif);
    }
    if (!metadata.xmp.isEmpty()) AddBox(encoder.get(), "xml ", metadata.xmp);
    // The frame settings belong to the encoder and are freed along with it, so they are never
    // destroyed here.
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    if (!settings || JxlEncoderSetFrameLossless(settings, lossless ? JXL_TRUE : JXL_FALSE) != JXL_ENC_SUCCESS ||
        (!lossless && JxlEncoderSetFrameDistance(settings, DistanceFor(quality)) != JXL_ENC_SUCCESS))
        throw CodecError("libjxl refuses the encoding settings");
    if (alpha) {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);  // rows of 4-byte pixels, unpadded
        if (rgba.isNull()) throw CodecError("out of memory for the JPEG XL image");
        if (JxlEncoderAddImageFrame(settings, &kRgba8, rgba.constBits(), std::size_t(rgba.sizeInBytes())) !=
            JXL_ENC_SUCCESS)
            throw CodecError("libjxl could not take the image");
    } else {
        const std::vector<std::uint8_t> rgb = PackedRgb(image);
        if (JxlEncoderAddImageFrame(settings, &kRgb8, rgb.data(), rgb.size()) != JXL_ENC_SUCCESS)
            throw CodecError("libjxl could not take the image");
    }
    // Input must be closed before output is collected, or libjxl would keep waiting for more
    // frames.
    JxlEncoderCloseInput(encoder.get());
    const std::vector<std::uint8_t> encoded = CollectOutput(encoder.get());
    WriteAll(out, encoded.data(), encoded.size());
}

QByteArray RepackJpegAsJxl(Bytes jpeg) {
    const Encoder encoder = NewEncoder();
    // The JPEG's reconstruction data is kept only if this is set before the JPEG frame is added.
    if (JxlEncoderStoreJPEGMetadata(encoder.get(), JXL_TRUE) != JXL_ENC_SUCCESS)
        throw CodecError("libjxl cannot keep the JPEG's reconstruction data");
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    if (!settings || JxlEncoderAddJPEGFrame(settings, jpeg.data(), jpeg.size()) != JXL_ENC_SUCCESS)
        throw CodecError("the JPEG cannot be re-packed as JPEG XL without loss");
    JxlEncoderCloseInput(encoder.get());
    const std::vector<std::uint8_t> packed = CollectOutput(encoder.get());
    // Accepted only when the packed file gives back the very JPEG it was made from.
    const QByteArray rebuilt = RebuildJpeg(Bytes(packed.data(), packed.size()));
    // The check is a byte-for-byte comparison of the whole file, so a rebuild that differs in
    // length or in any single byte is refused.
    if (rebuilt.size() != qsizetype(jpeg.size()) || std::memcmp(rebuilt.constData(), jpeg.data(), jpeg.size()) != 0)
        throw CodecError("the JPEG XL re-packing does not rebuild the JPEG exactly");
    return QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(packed.size()));
}

}  // namespace tolvane::imaging
