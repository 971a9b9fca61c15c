// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

// Each of these three entry points throws CodecError at once, so a caller always gets a codec
// failure and never an image or written file.
void DecodeTiff(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Tiff codec not built yet"); }
ImageInfo ProbeTiff(Bytes) { throw CodecError("Tiff codec not built yet"); }
void EncodeTiff(const QImage&, std::FILE*) { throw CodecError("Tiff codec not built yet"); }

}  // namespace tolvane::imaging
