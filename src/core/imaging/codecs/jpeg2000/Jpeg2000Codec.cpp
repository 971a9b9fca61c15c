// JPEG 2000 through OpenJPEG, from memory: a JP2 file or a bare codestream. The header is
// read first, so the size is checked before any tile is decoded. One component is grey, three
// or more are red, green and blue (further ones, such as alpha, are left out); components of
// another precision are scaled to 8 bits, and subsampled ones are widened to the full grid.

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

// A buffer that starts with these 12 bytes is opened as a JP2 file; anything else is handed to
// OpenJPEG as a bare codestream.
constexpr std::array<std::uint8_t, 12> kJp2Signature{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::array<std::uint8_t, 4> kCodestreamStart{0xFF, 0x4F, 0xFF, 0x51};

// False for data shorter than the signature, so the comparison never reads past the buffer.
bool StartsWith(Bytes data, const auto& signature) {
    return data.size() >= signature.size() && std::equal(signature.begin(), signature.end(), data.begin());
}

// The in-memory stream that the read, skip and seek callbacks and the error handler share;
// position stays within 0..data.size() because Read moves by at most what is left, Skip clamps and
// Seek rejects anything outside.
struct Source {
    Bytes data;
    OPJ_OFF_T position = 0;
    std::string message;
};

// At the end it returns (OPJ_SIZE_T)-1, which OpenJPEG takes as end of stream. Example: 10 bytes
// left and 4096 asked gives 10 bytes, and the next call returns -1.
OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T size, void* user) {
    auto* source = static_cast<Source*>(user);
    const OPJ_OFF_T left = OPJ_OFF_T(source->data.size()) - source->position;
    if (left <= 0) return OPJ_SIZE_T(-1);
    const OPJ_SIZE_T count = std::min<OPJ_SIZE_T>(size, OPJ_SIZE_T(left));
    std::memcpy(buffer, source->data.data() + source->position, count);
    source->position += OPJ_OFF_T(count);
    return count;
}

// Returns how far the position really moved, which can be less than asked. Example: at 90 of 100,
// skipping 30 lands on 100 and returns 10.
OPJ_OFF_T Skip(OPJ_OFF_T count, void* user) {
    auto* source = static_cast<Source*>(user);
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(source->position + count, 0, OPJ_OFF_T(source->data.size()));
    const OPJ_OFF_T skipped = target - source->position;
    source->position = target;
    return skipped;
}

// An offset equal to the size is allowed and means the end; negative or larger offsets fail.
OPJ_BOOL Seek(OPJ_OFF_T offset, void* user) {
    auto* source = static_cast<Source*>(user);
    if (offset < 0 || offset > OPJ_OFF_T(source->data.size())) return OPJ_FALSE;
    source->position = offset;
    return OPJ_TRUE;
}

// Only the first message is kept. Trailing newlines and spaces are trimmed so it reads cleanly
// inside Fail's parentheses.
void OnError(const char* message, void* user) {
    auto& kept = static_cast<Source*>(user)->message;
    if (kept.empty()) kept = message;
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == ' ')) kept.pop_back();
}

void Ignore(const char*, void*) {}

// Members are destroyed in reverse order, so image, stream and codec go before the Source their
// callbacks point at.
struct Reader {
    std::unique_ptr<Source> source;
    std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)> codec{nullptr, opj_destroy_codec};
    std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)> stream{nullptr, opj_stream_destroy};
    std::unique_ptr<opj_image_t, void (*)(opj_image_t*)> image{nullptr, opj_image_destroy};

    [[noreturn]] void Fail(const char* what) const {
        throw CodecError(std::string(what) + (source->message.empty() ? "" : " (OpenJPEG: " + source->message + ")"));
    }
};

// A reader that has read the header.
Reader OpenHeader(Bytes data) {
    // The Source sits on the heap so the address given to OpenJPEG stays valid when the Reader is
    // moved out on return.
    Reader reader;
    reader.source = std::make_unique<Source>();
    reader.source->data = data;
    const OPJ_CODEC_FORMAT format = StartsWith(data, kJp2Signature) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
    reader.codec.reset(opj_create_decompress(format));
    reader.stream.reset(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!reader.codec || !reader.stream) throw CodecError("out of memory for the JPEG 2000 decoder");
    opj_set_error_handler(reader.codec.get(), OnError, reader.source.get());
    opj_set_warning_handler(reader.codec.get(), Ignore, nullptr);
    opj_set_info_handler(reader.codec.get(), Ignore, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(reader.codec.get(), &parameters)) reader.Fail("the JPEG 2000 decoder cannot be set up");
    // No free function is passed: the Reader owns the Source.
    opj_stream_set_user_data(reader.stream.get(), reader.source.get(), nullptr);
    opj_stream_set_user_data_length(reader.stream.get(), data.size());
    opj_stream_set_read_function(reader.stream.get(), Read);
    opj_stream_set_skip_function(reader.stream.get(), Skip);
    opj_stream_set_seek_function(reader.stream.get(), Seek);
    opj_image_t* image = nullptr;
    // OpenJPEG may have set image before failing, and reader.image does not hold it yet, so it is
    // destroyed here.
    if (!opj_read_header(reader.stream.get(), reader.codec.get(), &image)) {
        opj_image_destroy(image);
        reader.Fail("the JPEG 2000 header is damaged or cut short");
    }
    reader.image.reset(image);
    if (image->numcomps == 0 || image->x1 <= image->x0 || image->y1 <= image->y0)
        reader.Fail("the JPEG 2000 image is empty");
    return reader;
}

// One or two components give grey (a second one is dropped); three or more give colour.
int ChannelsOf(const opj_image_t& image) { return image.numcomps >= 3 ? 3 : 1; }

}  // namespace

bool IsJpeg2000(Bytes head) { return StartsWith(head, kJp2Signature) || StartsWith(head, kCodestreamStart); }

ImageInfo ProbeJpeg2000(Bytes data) {
    const Reader reader = OpenHeader(data);
    const opj_image_t& image = *reader.image;
    return ImageInfo{int(image.x1 - image.x0), int(image.y1 - image.y0), ChannelsOf(image) == 3 ? 24 : 8};
}

void DecodeJpeg2000(Bytes data, QImage& target, const DecodeLimits& limits) {
    const Reader reader = OpenHeader(data);
    opj_image_t& header = *reader.image;
    const std::int64_t width = std::int64_t(header.x1) - header.x0;
    const std::int64_t height = std::int64_t(header.y1) - header.y0;
    // The size is checked from the header alone, before opj_decode, so an oversized file fails
    // before any tile is decoded.
    CheckDimensions(width, height, limits);
    const int channels = ChannelsOf(header);
    // Only the components that will be read are checked: dx and dy are divisors below, and prec is
    // a shift count that must stay inside 64 bits.
    for (int c = 0; c < channels; ++c)
        if (header.comps[c].dx == 0 || header.comps[c].dy == 0 || header.comps[c].prec == 0 ||
            header.comps[c].prec > 31)
            reader.Fail("the JPEG 2000 components are malformed");
    if (!opj_decode(reader.codec.get(), reader.stream.get(), reader.image.get()) ||
        !opj_end_decompress(reader.codec.get(), reader.stream.get()))
        reader.Fail("the JPEG 2000 data is damaged or cut short");
    const opj_image_t& image = *reader.image;
    for (int c = 0; c < channels; ++c)
        if (!image.comps[c].data) reader.Fail("the JPEG 2000 data holds no pixels");

    PrepareImage(target, int(width), int(height), channels == 3 ? QImage::Format_BGR888 : QImage::Format_Grayscale8,
                 limits);
    for (int c = 0; c < channels; ++c) {
        const opj_image_comp_t& comp = image.comps[c];
        // Signed samples are moved up by half the range. Example: signed 8-bit -128..127 becomes
        // 0..255.
        const std::int64_t shift = comp.sgnd ? std::int64_t(1) << (comp.prec - 1) : 0;
        const std::int64_t top = (std::int64_t(1) << comp.prec) - 1;
        // Red (c = 0) goes to byte 2 and blue (c = 2) to byte 0 of each BGR pixel.
        const int offset = channels == 3 ? 2 - c : 0;  // blue first in the working image
        for (int y = 0; y < int(height); ++y) {
            // A subsampled component is widened by repeating samples: dy = 2 maps rows 4 and 5 to
            // row 2. The min clamps edge rows when the grid does not divide evenly.
            const std::int64_t cy = std::min<std::int64_t>(y / comp.dy, std::int64_t(comp.h) - 1);
            std::uint8_t* out = target.scanLine(y) + offset;
            for (int x = 0; x < int(width); ++x, out += channels) {
                const std::int64_t cx = std::min<std::int64_t>(x / comp.dx, std::int64_t(comp.w) - 1);
                if (cx < 0 || cy < 0) {
                    *out = 0;
                    continue;
                }
                // Scales 0..top onto 0..255 with rounding. Example: 12-bit, top 4095: 4095 gives
                // 255 and 2048 gives (522240 + 2047) / 4095 = 128.
                const std::int64_t value = std::clamp<std::int64_t>(comp.data[cy * comp.w + cx] + shift, 0, top);
                *out = std::uint8_t((value * 255 + top / 2) / top);
            }
        }
    }
}

}  // namespace tolvane::imaging
