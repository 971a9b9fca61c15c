// TIFF encoding through libtiff. A bilevel image is written as 1-bit, every other image as
// 8-bit RGB. By default bilevel images use CCITT Group 4 (the usual fax form) and the rest
// LZW with horizontal differencing: lossless and readable by every TIFF reader we know of.
// The caller may ask for none, LZW, Deflate or PackBits for every image instead.

#include <vector>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"
#include "core/imaging/codecs/tiff/TiffSupport.h"

namespace tolvane::imaging {

namespace {

// Sets the compression, with the predictor that helps the dictionary coders on photographs
// (it has no meaning for 1-bit samples).
void SetCompression(TIFF* t, TiffCompression compression, bool bilevel) {
    bool predictor = false;
    switch (compression) {
        case TiffCompression::Auto:
            TIFFSetField(t, TIFFTAG_COMPRESSION, bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
            predictor = !bilevel;
            break;
        case TiffCompression::None:
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
            break;
        case TiffCompression::Lzw:
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
            predictor = !bilevel;
            break;
        case TiffCompression::Deflate:
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
            predictor = !bilevel;
            break;
        case TiffCompression::PackBits:
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
            break;
    }
    if (predictor) TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
}

void WriteBilevel(tiff::Handle& h, const QImage& mono, TiffCompression compression) {
    TIFF* t = h.get();
    // The lighter of the two table colours is white.
    const QRgb c0 = mono.colorCount() > 0 ? mono.color(0) : qRgb(0, 0, 0);
    const QRgb c1 = mono.colorCount() > 1 ? mono.color(1) : qRgb(255, 255, 255);
    const bool zeroIsWhite = qGray(c0) > qGray(c1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, zeroIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    SetCompression(t, compression, true);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    std::vector<std::uint8_t> row(static_cast<size_t>(mono.width() + 7) / 8);
    for (int y = 0; y < mono.height(); ++y) {
        // libtiff may change the buffer it is given; hand it a copy.
        std::copy_n(mono.constScanLine(y), row.size(), row.begin());
        if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
            throw CodecError(h.Reason("writing the TIFF image data failed"));
    }
}

void WriteRgb(tiff::Handle& h, const QImage& bgr, TiffCompression compression) {
    TIFF* t = h.get();
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    SetCompression(t, compression, false);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    const int width = bgr.width();
    std::vector<std::uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < bgr.height(); ++y) {
        SwapRedAndBlue(bgr.constScanLine(y), row.data(), width);
        if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
            throw CodecError(h.Reason("writing the TIFF image data failed"));
    }
}

}  // namespace

void EncodeTiff(const QImage& image, std::FILE* out, TiffCompression compression) {
    const QImage source = BilevelOrBgr24(image, true);
    tiff::Handle h;
    h.OpenStream(out);
    TIFF* t = h.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(source.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(source.height()));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 96.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 96.0f);
    if (IsBilevel(source))
        WriteBilevel(h, source, compression);
    else
        WriteRgb(h, source, compression);
    h.Close();
}

}  // namespace tolvane::imaging
