// Targa writer: type 2, 24-bit, bottom-left origin, uncompressed (the rows of the working
// image are already in the file's blue-green-red order). Bilevel and grey images are
// written as 24-bit colour.

#include <vector>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

void EncodeTga(const QImage& source, std::FILE* out) {
    if (source.isNull()) throw CodecError("there is no image to write");
    const QImage image = BilevelOrBgr24(source, false);
    if (image.width() > 65535 || image.height() > 65535) throw CodecError("the image is too large for a Targa file");
    std::vector<std::uint8_t> head;
    head.push_back(0);              // no ID field
    head.push_back(0);              // no colour map
    head.push_back(2);              // uncompressed true colour
    head.insert(head.end(), 5, 0);  // colour map fields (no map)
    bytes::PutLe16(head, 0);        // x origin
    bytes::PutLe16(head, 0);        // y origin
    bytes::PutLe16(head, std::uint32_t(image.width()));
    bytes::PutLe16(head, std::uint32_t(image.height()));
    head.push_back(24);
    head.push_back(0);  // bottom-left origin, no alpha bits
    bytes::WriteAll(out, head);
    const std::size_t rowBytes = std::size_t(image.width()) * 3;
    for (int y = image.height() - 1; y >= 0; --y) bytes::WriteAll(out, image.constScanLine(y), rowBytes);
}

}  // namespace tolvane::imaging
