// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

void DecodeMagick(Bytes, const QString&, QImage&, const DecodeLimits&) { throw CodecError("Magick codec not built yet"); }

}  // namespace tolvane::imaging
