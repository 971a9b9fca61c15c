// Feeds arbitrary bytes to the AVIF reader and its header probe: every input must end
// in an image or a CodecError, never in a crash, a hang or a read outside the buffer.

#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const Bytes bytes(data, size);
    FuzzDecode(bytes, DecodeAvif);
    FuzzProbe(bytes, ProbeAvif);
    return 0;
}
