// Width, height and depth of a TIFF file from its first directory, read by libtiff as the
// decoder reads it, so that what a header read reports and what a decode accepts agree.

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/tiff/TiffSupport.h"

namespace tolvane::imaging {

ImageInfo ProbeTiff(Bytes head) {
    if (head.size() < 8) throw NeedMoreData();
    if (!(head[0] == 'I' && head[1] == 'I') && !(head[0] == 'M' && head[1] == 'M')) throw CodecError("not a TIFF file");
    tiff::Handle h;
    try {
        h.OpenMemory(head);
    } catch (const CodecError&) {
        // The directory may lie beyond the bytes given: ask for more of the file.
        if (h.ranPastEnd()) throw NeedMoreData();
        throw;
    }
    TIFF* t = h.get();
    std::uint32_t width = 0, height = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        throw CodecError("the TIFF file gives no valid image size");
    return ImageInfo{static_cast<int>(width), static_cast<int>(height), tiff::BitsPerPixelFor(tiff::ReadLayout(t))};
}

}  // namespace tolvane::imaging
