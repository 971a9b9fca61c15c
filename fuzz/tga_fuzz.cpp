// Feeds arbitrary bytes to the Tga reader and its header probe: every input must end in an
// image or a CodecError, never in a crash, a hang or a read outside the buffer. Whatever
// image comes out is written again by our writer, into memory.

#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const Bytes bytes(data, size);
    const QImage image = FuzzDecode(bytes, DecodeTga);
    FuzzReencode(image, [&](std::FILE* out) { EncodeTga(image, out); });
    FuzzProbe(bytes, ProbeTga);
    return 0;
}
