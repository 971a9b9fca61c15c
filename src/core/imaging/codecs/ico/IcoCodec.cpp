// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

void DecodeIco(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Ico codec not built yet"); }
ImageInfo ProbeIco(Bytes) { throw CodecError("Ico codec not built yet"); }

}  // namespace tolvane::imaging
