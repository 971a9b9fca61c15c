/*
 * Builds the codec entries the tests loop over, and runs decoders and encoders on in-memory bytes.
 * Encoder output is captured through a temporary C file. It also drives gm and ImageMagick's
 * convert to make reference files and to decode them. CompareToReference checks both images in
 * BGR888, so any two formats compare byte by byte. The three test pictures all derive from one 37
 * x 23 source.
 */
#include "CodecTestSupport.h"

#include <cstdio>

#include "support/TestFiles.h"

namespace tolvane::test {

Codec BmpCodec() { return {"bmp", imaging::DecodeBmp, imaging::ProbeBmp}; }
Codec IcoCodec() { return {"ico", imaging::DecodeIco, imaging::ProbeIco}; }
Codec PcxCodec() { return {"pcx", imaging::DecodePcx, imaging::ProbePcx}; }
Codec PnmCodec() { return {"pnm", imaging::DecodePnm, imaging::ProbePnm}; }
Codec TgaCodec() { return {"tga", imaging::DecodeTga, imaging::ProbeTga}; }

QImage DecodeBytes(const Decoder& decode, const QByteArray& data) {
    QImage image;
    // The decoder's result is ignored: if it leaves `image` untouched, a null QImage comes back,
    // and an exception reaches the caller.
    decode(AsBytes(data), image, imaging::DecodeLimits{});
    return image;
}

QByteArray EncodeBytes(const Encoder& encode, const QImage& image) {
    std::FILE* file = std::tmpfile();
    if (!file) return {};
    encode(image, file);
    // Flushing first makes ftell count bytes still in the stdio buffer; rewind then lets fread
    // start at byte zero.
    std::fflush(file);
    const long size = std::ftell(file);
    QByteArray bytes(size, '\0');
    std::rewind(file);
    const std::size_t got = std::fread(bytes.data(), 1, std::size_t(size), file);
    std::fclose(file);
    // Shrinks to what fread actually delivered, so a short read never leaves trailing zeros.
    bytes.resize(qsizetype(got));
    return bytes;
}

bool RunTool(const QString& tool, const QStringList& arguments) {
    QStringList args = arguments;
    // gm takes the conversion as a subcommand: RunTool("gm", {a, b}) runs "gm convert a b", while
    // any other tool name runs "convert a b".
    if (tool == QLatin1String("gm")) args.prepend(QStringLiteral("convert"));
    return RunProgram(tool == QLatin1String("gm") ? tool : QStringLiteral("convert"), args) == 0;
}

QImage DecodeWithImageMagick(const QString& path, int frame) {
    QByteArray ppm;
    // The "[frame]" suffix selects one image of a multi-image file, and "ppm:-" writes an 8-bit
    // PPM to standard output, which lands in `ppm`.
    if (RunProgram(QStringLiteral("convert"),
                   {path + QStringLiteral("[%1]").arg(frame), QStringLiteral("-depth"), QStringLiteral("8"),
                    QStringLiteral("ppm:-")},
                   &ppm) != 0)
        return {};
    QImage image;
    image.loadFromData(ppm, "PPM");
    return image.convertToFormat(QImage::Format_BGR888);
}

std::string CompareToReference(const QImage& ours, const QImage& reference, int tolerance) {
    if (ours.size() != reference.size())
        return "size " + std::to_string(ours.width()) + "x" + std::to_string(ours.height()) + " vs " +
               std::to_string(reference.width()) + "x" + std::to_string(reference.height());
    // With both in BGR888, channel c of pixel x is always byte 3*x+c of the row. Example: va 200,
    // vb 198 with tolerance 1 fails, since 2 > 1.
    const QImage a = ours.convertToFormat(QImage::Format_BGR888);
    const QImage b = reference.convertToFormat(QImage::Format_BGR888);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const int va = a.constScanLine(y)[3 * x + c], vb = b.constScanLine(y)[3 * x + c];
                if (std::abs(va - vb) > tolerance)
                    return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") channel " + std::to_string(c) +
                           ": " + std::to_string(va) + " vs " + std::to_string(vb);
            }
    return {};
}

// The odd width of 37 leaves half-used bytes at the ends of 1- and 4-bit rows, and padding in BMP
// rows.
QImage TestPicture() { return MakeTestPicture(37, 23, 3); }

QImage BilevelPicture() {
    // ThresholdDither maps each pixel straight to black or white rather than dithering.
    return TestPicture().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
}

QImage GreyPicture() { return TestPicture().convertToFormat(QImage::Format_Grayscale8); }

}  // namespace tolvane::test
