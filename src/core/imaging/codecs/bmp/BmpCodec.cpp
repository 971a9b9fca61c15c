// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

// Each entry point throws CodecError straight away, so callers get a decode, probe or write
// failure rather than an empty image.
void DecodeBmp(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Bmp codec not built yet"); }
ImageInfo ProbeBmp(Bytes) { throw CodecError("Bmp codec not built yet"); }
void EncodeBmp(const QImage&, std::FILE*, BmpDepth) { throw CodecError("Bmp codec not built yet"); }

}  // namespace tolvane::imaging
