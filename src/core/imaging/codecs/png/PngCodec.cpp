// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

// Each of these entry points throws CodecError without looking at its arguments, so no PNG can be
// decoded, probed or encoded through them.
void DecodePng(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Png codec not built yet"); }
ImageInfo ProbePng(Bytes) { throw CodecError("Png codec not built yet"); }
void EncodePng(const QImage&, std::FILE*) { throw CodecError("Png codec not built yet"); }

}  // namespace tolvane::imaging
