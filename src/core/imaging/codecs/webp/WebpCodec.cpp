// WebP through libwebp. A still image is decoded straight into the working image's blue-first
// rows; an animation goes through the demuxer, whose first frame is composed on the canvas.
// Metadata goes in through the muxer, which also writes the extended header it needs.

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>
#include <string>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

namespace {

constexpr int kLargestSide = 16383;  // what the format can describe

WebPData DataOf(Bytes data) { return WebPData{data.data(), data.size()}; }

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
using Demux = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

Demux OpenDemux(Bytes data) {
    const WebPData webp = DataOf(data);
    Demux demux(WebPDemux(&webp));
    if (!demux) throw CodecError("the WebP data is damaged or cut short");
    return demux;
}

void DecodeAnimationStart(Bytes data, QImage& target, const DecodeLimits& limits) {
    {
        const Demux demux = OpenDemux(data);
        CheckDimensions(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH),
                        WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT), limits);
    }
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) throw CodecError("libwebp could not be set up");
    options.color_mode = MODE_RGBA;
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
    PrepareImage(target, width, height, QImage::Format_BGR888, limits);
    for (int y = 0; y < height; ++y) RgbaToBgr(canvas + std::size_t(y) * width * 4, target.scanLine(y), width);
}

}  // namespace

ImageInfo ProbeWebp(Bytes head) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(head.data(), head.size(), &features);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) throw NeedMoreData();
    if (status != VP8_STATUS_OK) throw CodecError("not a WebP file, or its header is damaged");
    ImageInfo info{features.width, features.height, 24};
    if (features.has_animation) info.frames = WebpFrameCount(head);
    return info;
}

int WebpFrameCount(Bytes data) {
    const WebPData webp = DataOf(data);
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    const Demux demux(WebPDemuxInternal(&webp, 1, &state, WEBP_DEMUX_ABI_VERSION));
    if (!demux || state < WEBP_DEMUX_PARSED_HEADER) return 1;
    const int frames = int(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
    return frames > 1 ? frames : 1;
}

void DecodeWebp(Bytes data, QImage& target, const DecodeLimits& limits) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK)
        throw CodecError("not a WebP file, or its header is damaged");
    if (features.has_animation) return DecodeAnimationStart(data, target, limits);
    PrepareImage(target, features.width, features.height, QImage::Format_BGR888, limits);
    if (!WebPDecodeBGRInto(data.data(), data.size(), target.bits(), size_t(target.sizeInBytes()),
                           int(target.bytesPerLine())))
        throw CodecError("the WebP data is damaged or cut short");
}

void EncodeWebp(const QImage& image, std::FILE* out, int quality, bool lossless, const EmbeddedMetadata& metadata) {
    if (image.width() > kLargestSide || image.height() > kLargestSide)
        throw CodecError("WebP holds at most " + std::to_string(kLargestSide) + " pixels a side");
    const QImage bgr = BilevelOrBgr24(image, false);
    std::uint8_t* encoded = nullptr;
    const float q = float(std::clamp(quality, 0, 100));
    const size_t size =
        lossless ? WebPEncodeLosslessBGR(bgr.constBits(), bgr.width(), bgr.height(), int(bgr.bytesPerLine()), &encoded)
                 : WebPEncodeBGR(bgr.constBits(), bgr.width(), bgr.height(), int(bgr.bytesPerLine()), q, &encoded);
    const std::unique_ptr<std::uint8_t, void (*)(void*)> owned(encoded, WebPFree);
    if (size == 0) throw CodecError("libwebp could not encode the image");
    if (metadata.exif.isEmpty() && metadata.xmp.isEmpty() && metadata.icc.isEmpty())
        return WriteAll(out, encoded, size);

    const WebPData still{encoded, size};
    const std::unique_ptr<WebPMux, void (*)(WebPMux*)> mux(WebPMuxCreate(&still, 0), WebPMuxDelete);
    if (!mux) throw CodecError("libwebp could not reopen the image it encoded");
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
    const std::unique_ptr<WebPData, void (*)(WebPData*)> done(&assembled, WebPDataClear);
    WriteAll(out, assembled.bytes, assembled.size);
}

}  // namespace tolvane::imaging
