// Feeds arbitrary bytes to the Jpeg reader, at full and at reduced scale, and its header
// probe: every input must end in an image or a CodecError, never in a crash, a hang or a
// read outside the buffer.

#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const Bytes bytes(data, size);
    FuzzDecode(bytes, DecodeJpeg);
    // The preview decode at a reduced scale; the box varies with the input so every scale
    // from 1/8 to 1/1 is reached.
    const int side = static_cast<int>(size % 512) + 1;
    Attempt([&] {
        QImage preview;
        DecodeJpegScaled(bytes, preview, FuzzLimits(), side, side);
    });
    FuzzProbe(bytes, ProbeJpeg);
    return 0;
}
