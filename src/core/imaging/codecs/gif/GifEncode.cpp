// GIF encoding through giflib. Palette, bilevel and grey images are written with their
// exact colours; 24-bit images with at most 256 colours too, others through a median-cut
// palette with dithering (see ColorQuantizer).

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/gif/ColorQuantizer.h"

namespace tolvane::imaging {

namespace {

int WriteToStream(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::FILE*>(gif->UserData);
    // Returns the count fwrite managed, which falls short of length when the stream fails.
    return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(length), out));
}

PalettedImage FromIndexed(const QImage& indexed) {
    PalettedImage out;
    out.width = indexed.width();
    out.height = indexed.height();
    out.indexes.resize(static_cast<size_t>(out.width) * out.height);
    // Copies row by row, because QImage scanlines may carry padding past width bytes.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.indexes.data() + static_cast<size_t>(y) * out.width, indexed.constScanLine(y),
                    static_cast<size_t>(out.width));
    // A GIF table holds at most 256 colours, so any extra entries are dropped.
    out.table = indexed.colorTable().mid(0, 256);
    if (out.table.isEmpty())  // no table: the indexes are grey levels, as the reader does
        for (int i = 0; i < 256; ++i) out.table.append(qRgb(i, i, i));
    // Indexes past the table would name no colour in the file.
    const std::uint8_t last = static_cast<std::uint8_t>(out.table.size() - 1);
    // Out-of-range indexes are clamped to the last entry: with a 16-entry table, index 200 becomes
    // 15.
    for (std::uint8_t& index : out.indexes) index = std::min(index, last);
    return out;
}

PalettedImage FromGrey(const QImage& grey8) {
    PalettedImage out;
    out.width = grey8.width();
    out.height = grey8.height();
    out.indexes.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.indexes.data() + static_cast<size_t>(y) * out.width, grey8.constScanLine(y),
                    static_cast<size_t>(out.width));
    // Each grey level is its own index into an identity grey ramp.
    for (int i = 0; i < 256; ++i) out.table.append(qRgb(i, i, i));
    return out;
}

PalettedImage ToPalette(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Indexed8:
            return FromIndexed(image);
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            // Bilevel images are widened to Indexed8 and then follow the palette path.
            return FromIndexed(image.convertToFormat(QImage::Format_Indexed8));
        case QImage::Format_Grayscale8:
            return FromGrey(image);
        case QImage::Format_Grayscale16:
            // 16-bit grey is reduced to 8 bits and then written with the grey ramp.
            return FromGrey(image.convertToFormat(QImage::Format_Grayscale8));
        default:
            // Every other format is brought to 24-bit BGR and quantized.
            return QuantizeToPalette(BilevelOrBgr24(image, false));
    }
}

// Frees the colour map and closes the file on every exit. Fail reads gif->Error, so it is only
// called once the handle is open.
struct GifWriter {
    GifFileType* gif = nullptr;
    ColorMapObject* map = nullptr;
    ~GifWriter() {
        if (map) GifFreeMapObject(map);
        int ignored = 0;
        if (gif) EGifCloseFile(gif, &ignored);
    }
    [[noreturn]] void Fail() const {
        const char* text = GifErrorString(gif->Error);
        throw CodecError(text ? std::string("giflib could not write the image (") + text + ")"
                              : std::string("giflib could not write the image"));
    }
};

}  // namespace

void EncodeGif(const QImage& image, std::FILE* out) {
    // GIF stores sizes as 16-bit fields.
    if (image.width() > 65535 || image.height() > 65535)
        throw CodecError("the image is too large for GIF (at most 65535 pixels a side)");
    const PalettedImage paletted = ToPalette(image);

    GifWriter writer;
    int colorCount = 2;  // giflib wants a power of two
    while (colorCount < paletted.table.size()) colorCount *= 2;
    writer.map = GifMakeMapObject(colorCount, nullptr);
    if (!writer.map) throw CodecError("out of memory");
    for (int i = 0; i < colorCount; ++i) {
        // Padding entries are black and are never referenced by any index.
        const QRgb c = i < paletted.table.size() ? paletted.table[i] : qRgb(0, 0, 0);
        writer.map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                             static_cast<GifByteType>(qBlue(c))};
    }
    int error = 0;
    writer.gif = EGifOpen(out, WriteToStream, &error);
    if (!writer.gif) throw CodecError(std::string("GIF: ") + GifErrorString(error));
    // The screen uses 8-bit colour resolution, background 0 and the global table. The single image
    // sits at the origin, is not interlaced and has no local table, so the global table applies to
    // it.
    if (EGifPutScreenDesc(writer.gif, paletted.width, paletted.height, 8, 0, writer.map) == GIF_ERROR ||
        EGifPutImageDesc(writer.gif, 0, 0, paletted.width, paletted.height, false, nullptr) == GIF_ERROR)
        writer.Fail();
    // giflib masks the line in place, so it gets a copy.
    std::vector<GifPixelType> line(static_cast<size_t>(paletted.width));
    for (int y = 0; y < paletted.height; ++y) {
        std::memcpy(line.data(), paletted.indexes.data() + static_cast<size_t>(y) * paletted.width, line.size());
        if (EGifPutLine(writer.gif, line.data(), paletted.width) == GIF_ERROR) writer.Fail();
    }
    // Closed explicitly so a failure while flushing is reported. The handle is cleared so the
    // destructor does not close it a second time.
    const int closed = EGifCloseFile(writer.gif, &error);
    writer.gif = nullptr;
    if (closed == GIF_ERROR) throw CodecError(std::string("GIF: ") + GifErrorString(error));
}

}  // namespace tolvane::imaging
