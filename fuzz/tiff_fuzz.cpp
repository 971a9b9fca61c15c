// Feeds arbitrary bytes to the Tiff reader, its header probe, its strict directory check and
// its orientation reading: every input must end in an image or a CodecError, never in a
// crash, a hang or a read outside the buffer.

#include "ImageReaderFuzz.h"
#include "core/imaging/Orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const Bytes bytes(data, size);
    FuzzDecode(bytes, DecodeTiff);
    FuzzProbe(bytes, ProbeTiff);
    Attempt([&] { CheckTiffDirectories(bytes); });  // the first, EXIF and GPS directories, strictly
    ReadOrientation(bytes);                         // the orientation tag, read before the pixels are
    return 0;
}
