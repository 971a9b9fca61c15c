// Placeholder until the codec lands.
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

void DecodeJpeg(Bytes, QImage&, const DecodeLimits&) { throw CodecError("Jpeg codec not built yet"); }
ImageInfo ProbeJpeg(Bytes) { throw CodecError("Jpeg codec not built yet"); }
void EncodeJpeg(const QImage&, std::FILE*) { throw CodecError("Jpeg codec not built yet"); }

}  // namespace tolvane::imaging
