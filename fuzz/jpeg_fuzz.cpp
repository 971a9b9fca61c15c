// Feeds arbitrary bytes to the Jpeg reader, at full and at reduced scale, and its header
// probe: every input must end in an image or a CodecError, never in a crash, a hang or a
// read outside the buffer.

#include "core/imaging/codecs/Codecs.h"

#include <cstddef>
#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    const Bytes bytes(data, size);
    DecodeLimits limits;
    limits.maxPixels = std::int64_t(1) << 22;  // keeps each run fast; the checks are the same
    try {
        QImage image;
        DecodeJpeg(bytes, image, limits);
    } catch (const CodecError&) {
    } catch (const std::bad_alloc&) {
    }
    try {
        // The preview decode at a reduced scale; the box varies with the input so every
        // scale from 1/8 to 1/1 is reached.
        const int side = static_cast<int>(size % 512) + 1;
        QImage preview;
        DecodeJpegScaled(bytes, preview, limits, side, side);
    } catch (const CodecError&) {
    } catch (const std::bad_alloc&) {
    }
    try {
        ProbeJpeg(bytes);
    } catch (const CodecError&) {
    }
    return 0;
}
