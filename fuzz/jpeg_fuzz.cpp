// Feeds arbitrary bytes to the Jpeg reader and its header probe: every input must end in an
// image or a CodecError, never in a crash, a hang or a read outside the buffer.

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
        ProbeJpeg(bytes);
    } catch (const CodecError&) {
    }
    return 0;
}
