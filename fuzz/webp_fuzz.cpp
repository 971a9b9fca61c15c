// Feeds arbitrary bytes to the WebP reader (still images and animations) and its header
// probe: every input must end in an image or a CodecError, never in a crash, a hang or a read
// outside the buffer.

#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const Bytes bytes(data, size);
    const QImage image = FuzzDecode(bytes, DecodeWebp);
    FuzzProbe(bytes, ProbeWebp);
    WebpFrameCount(bytes);
    FuzzReencode(image, [&](std::FILE* out) { EncodeWebp(image, out, 50, false); });
    return 0;
}
