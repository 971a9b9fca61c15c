// Feeds arbitrary bytes to the JPEG 2000 reader (JP2 files and bare codestreams) and its header probe: every input must
// end in an image or a CodecError, never in a crash, a hang or a read outside the buffer.

#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const Bytes bytes(data, size);
    FuzzDecode(bytes, DecodeJpeg2000);
    FuzzProbe(bytes, ProbeJpeg2000);
    return 0;
}
