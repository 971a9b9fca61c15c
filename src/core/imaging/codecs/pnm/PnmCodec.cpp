// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

// All three entry points throw CodecError at once and ignore their arguments, so no portable
// any-map is decoded, probed or written through them.
void DecodePnm(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Pnm codec not built yet"); }
ImageInfo ProbePnm(Bytes) { throw CodecError("Pnm codec not built yet"); }
void EncodePnm(const QImage&, std::FILE*, PnmKind) { throw CodecError("Pnm codec not built yet"); }

}  // namespace tolvane::imaging
