// Feeds arbitrary bytes to the Pcx reader and its header probe: every input must end in an
// image or a CodecError, never in a crash, a hang or a read outside the buffer. Whatever
// image comes out is written again by our writer, into memory.

#include "core/imaging/codecs/Codecs.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    const Bytes bytes(data, size);
    DecodeLimits limits;
    limits.maxPixels = std::int64_t(1) << 22;  // keeps each run fast; the checks are the same
    QImage image;
    try {
        DecodePcx(bytes, image, limits);
    } catch (const CodecError&) {
    }
    if (!image.isNull()) {
        char* buffer = nullptr;
        std::size_t length = 0;
        if (std::FILE* out = open_memstream(&buffer, &length)) {
            try {
                EncodePcx(image, out);
            } catch (const CodecError&) {
            }
            std::fclose(out);
        }
        std::free(buffer);
    }
    try {
        ProbePcx(bytes);
    } catch (const CodecError&) {
    }
    return 0;
}
