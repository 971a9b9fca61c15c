// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

// Each of these three entry points throws CodecError at once, so a caller always gets a codec
// failure and never an image or written file.
void DecodeTga(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Tga codec not built yet"); }
ImageInfo ProbeTga(Bytes) { throw CodecError("Tga codec not built yet"); }
void EncodeTga(const QImage&, std::FILE*) { throw CodecError("Tga codec not built yet"); }

}  // namespace tolvane::imaging
