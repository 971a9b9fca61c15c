// WebP through libwebp. A still image is decoded straight into the working image's blue-first
// rows; an animation goes through the demuxer, whose first frame is composed on the canvas.
// Metadata goes in through the muxer, which also writes the extended header it needs.
// Transparency is kept when a read asks for it, and written when the image has some.

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

namespace {

constexpr int kLargestSide = 16383;  // what the format can describe

// Wraps the span without copying, so libwebp reads the caller's bytes directly. The bytes must
// therefore outlive any demuxer or decoder built on them.
WebPData DataOf(Bytes data) { return WebPData{data.data(), data.size()}; }

// Lets a unique_ptr release the demuxer through libwebp's own delete function.
struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
using Demux = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

// WebPDemux refuses partial data, so a file that is cut off fails here rather than later.
Demux OpenDemux(Bytes data) {
    const WebPData webp = DataOf(data);
    Demux demux(WebPDemux(&webp));
    if (!demux) throw CodecError("the WebP data is damaged or cut short");
    return demux;
}

// Checks the canvas size against the limits before any decoder is built. It then decodes only the
// first frame, which the animation decoder returns already composed on the full canvas as tightly
// packed RGBA rows, width times 4 bytes each.
void DecodeAnimationStart(Bytes data, QImage& target, const DecodeLimits& limits, bool keepAlpha) {
    {
        // The demuxer is scoped to this block, so the one used for the size check is released
        // before the animation decoder builds its own.
        const Demux demux = OpenDemux(data);
        CheckDimensions(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH),
                        WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT), limits);
    }
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) throw CodecError("libwebp could not be set up");
    options.color_mode = MODE_RGBA;
    // With use_threads set to 0, decoding stays on the calling thread.
    options.use_threads = 0;
    const WebPData webp = DataOf(data);
    const std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(WebPAnimDecoderNew(&webp, &options),
                                                                               WebPAnimDecoderDelete);
    WebPAnimInfo info{};
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        throw CodecError("the WebP animation is damaged or cut short");
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas)
        throw CodecError("the first frame of the WebP animation cannot be decoded");
    const int width = int(info.canvas_width);
    const int height = int(info.canvas_height);
    // With alpha kept, the canvas rows are copied as they are into RGBA8888 and then converted to
    // ARGB32. Without alpha, each row goes through RgbaToBgr into BGR888 rows.
    if (keepAlpha) {
        PrepareImage(target, width, height, QImage::Format_RGBA8888, limits);
        for (int y = 0; y < height; ++y)
            std::memcpy(target.scanLine(y), canvas + std::size_t(y) * width * 4, std::size_t(width) * 4);
        target.convertTo(QImage::Format_ARGB32);
        return;
    }
    PrepareImage(target, width, height, QImage::Format_BGR888, limits);
    for (int y = 0; y < height; ++y) RgbaToBgr(canvas + std::size_t(y) * width * 4, target.scanLine(y), width);
}

// Encodes an image with transparency, lossy or lossless, into memory owned by libwebp.
size_t EncodeWithAlpha(const QImage& image, float quality, bool lossless, std::uint8_t** encoded) {
    // The conversion allocates a new image, and a null result is taken to mean there was no memory
    // for it. Its stride is passed on, so padded rows are read at the right offsets.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) throw CodecError("out of memory for the WebP image");
    const int stride = int(rgba.bytesPerLine());
    return lossless ? WebPEncodeLosslessRGBA(rgba.constBits(), rgba.width(), rgba.height(), stride, encoded)
                    : WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(), stride, quality, encoded);
}

}  // namespace

// Reads only the bitstream header, so a short head asks for more data instead of failing. For
// animations it also counts frames, and a partial head can make that count 1. The depth is always
// reported as 24, with or without alpha.
ImageInfo ProbeWebp(Bytes head) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(head.data(), head.size(), &features);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) throw NeedMoreData();
    if (status != VP8_STATUS_OK) throw CodecError("not a WebP file, or its header is damaged");
    ImageInfo info{features.width, features.height, 24};
    if (features.has_animation) info.frames = WebpFrameCount(head);
    return info;
}

// The argument 1 lets the demuxer accept partial data, so a head of the file can still be parsed.
// Any state short of a parsed header gives 1, and so does a count of 0 or 1.
int WebpFrameCount(Bytes data) {
    const WebPData webp = DataOf(data);
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    const Demux demux(WebPDemuxInternal(&webp, 1, &state, WEBP_DEMUX_ABI_VERSION));
    if (!demux || state < WEBP_DEMUX_PARSED_HEADER) return 1;
    const int frames = int(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
    return frames > 1 ? frames : 1;
}

// Transparency is kept only when the limits ask for it and the bitstream has alpha. Still images
// decode straight into the prepared image's buffer, and its size and stride are passed so that
// libwebp writes no further than the QImage holds.
void DecodeWebp(Bytes data, QImage& target, const DecodeLimits& limits) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK)
        throw CodecError("not a WebP file, or its header is damaged");
    const bool keepAlpha = limits.keepAlpha && features.has_alpha;
    if (features.has_animation) return DecodeAnimationStart(data, target, limits, keepAlpha);
    if (keepAlpha) {
        PrepareImage(target, features.width, features.height, QImage::Format_RGBA8888, limits);
        if (!WebPDecodeRGBAInto(data.data(), data.size(), target.bits(), size_t(target.sizeInBytes()),
                                int(target.bytesPerLine())))
            throw CodecError("the WebP data is damaged or cut short");
        target.convertTo(QImage::Format_ARGB32);
        return;
    }
    PrepareImage(target, features.width, features.height, QImage::Format_BGR888, limits);
    if (!WebPDecodeBGRInto(data.data(), data.size(), target.bits(), size_t(target.sizeInBytes()),
                           int(target.bytesPerLine())))
        throw CodecError("the WebP data is damaged or cut short");
}

void EncodeWebp(const QImage& image, std::FILE* out, int quality, bool lossless, const EmbeddedMetadata& metadata) {
    if (image.width() > kLargestSide || image.height() > kLargestSide)
        throw CodecError("WebP holds at most " + std::to_string(kLargestSide) + " pixels a side");
    std::uint8_t* encoded = nullptr;
    // Quality is clamped to 0–100, so -5 encodes at 0 and 150 encodes at 100.
    const float q = float(std::clamp(quality, 0, 100));
    size_t size = 0;
    if (HasTransparency(image)) {
        size = EncodeWithAlpha(image, q, lossless, &encoded);
    } else {
        const QImage bgr = BilevelOrBgr24(image, false);
        const int stride = int(bgr.bytesPerLine());
        size = lossless ? WebPEncodeLosslessBGR(bgr.constBits(), bgr.width(), bgr.height(), stride, &encoded)
                        : WebPEncodeBGR(bgr.constBits(), bgr.width(), bgr.height(), stride, q, &encoded);
    }
    // From here on this pointer owns the libwebp buffer, so it is freed on every exit below,
    // including the throws and the case where size is 0.
    const std::unique_ptr<std::uint8_t, void (*)(void*)> owned(encoded, WebPFree);
    if (size == 0) throw CodecError("libwebp could not encode the image");
    // With no metadata at all, the plain bitstream is written unchanged.
    if (metadata.exif.isEmpty() && metadata.xmp.isEmpty() && metadata.icc.isEmpty())
        return WriteAll(out, encoded, size);

    const WebPData still{encoded, size};
    // copy_data is 0, so the mux refers to the encoded buffer without copying it. `owned` is
    // declared earlier, so it is destroyed after the mux and outlives it.
    const std::unique_ptr<WebPMux, void (*)(WebPMux*)> mux(WebPMuxCreate(&still, 0), WebPMuxDelete);
    if (!mux) throw CodecError("libwebp could not reopen the image it encoded");
    // An empty part adds no chunk. The final argument 1 makes libwebp copy the bytes, so the
    // QByteArray only needs to live through the call.
    const auto setChunk = [&](const char* fourcc, const QByteArray& bytes) {
        if (bytes.isEmpty()) return;
        const WebPData chunk{reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size())};
        if (WebPMuxSetChunk(mux.get(), fourcc, &chunk, 1) != WEBP_MUX_OK)
            throw CodecError(std::string("libwebp could not store the ") + fourcc + " chunk");
    };
    setChunk("ICCP", metadata.icc);
    setChunk("EXIF", metadata.exif);
    setChunk("XMP ", metadata.xmp);
    WebPData assembled;
    WebPDataInit(&assembled);
    if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) throw CodecError("libwebp could not assemble the file");
    // WebPMuxAssemble allocates a new buffer, and `done` frees it through WebPDataClear after the
    // write or after a throw from WriteAll.
    const std::unique_ptr<WebPData, void (*)(WebPData*)> done(&assembled, WebPDataClear);
    WriteAll(out, assembled.bytes, assembled.size);
}

}  // namespace tolvane::imaging
