// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

void DecodePcx(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Pcx codec not built yet"); }
ImageInfo ProbePcx(Bytes) { throw CodecError("Pcx codec not built yet"); }
void EncodePcx(const QImage&, std::FILE*) { throw CodecError("Pcx codec not built yet"); }

}  // namespace tolvane::imaging
