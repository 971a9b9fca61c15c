// Feeds arbitrary bytes to the Bmp reader and its header probe: every input must end in an
// image or a CodecError, never in a crash, a hang or a read outside the buffer. Whatever
// image comes out is written again by our writer, into memory.

#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const Bytes bytes(data, size);
    const QImage image = FuzzDecode(bytes, DecodeBmp);
    FuzzReencode(image, [&](std::FILE* out) {
        EncodeBmp(image, out, BmpDepth::AsStored);
        EncodeBmp(image, out, BmpDepth::BilevelOr24);
    });
    FuzzProbe(bytes, ProbeBmp);
    return 0;
}
