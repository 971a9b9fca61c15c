// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

// Each entry point throws CodecError at once, so callers get an error rather than an image, size
// or file.
void DecodeGif(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Gif codec not built yet"); }
ImageInfo ProbeGif(Bytes) { throw CodecError("Gif codec not built yet"); }
void EncodeGif(const QImage&, std::FILE*) { throw CodecError("Gif codec not built yet"); }

}  // namespace tolvane::imaging
