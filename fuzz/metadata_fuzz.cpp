// Feeds arbitrary bytes to the metadata reader (EXIF, XMP and IPTC, a PNG's text chunks),
// and writes whatever it read into a small JPEG, PNG and TIFF: both steps must end in
// metadata or none, never in a crash, a hang or a read outside the buffer. A photo's pixels
// never fail for their metadata's sake, so neither step may throw. The TIFF is then read
// back, pixels and directories, as a checked write reads it.

#include <QByteArray>

#include "ImageReaderFuzz.h"
#include "core/imaging/Metadata.h"

namespace {

using namespace tolvane::imaging;

// A 24 x 16 picture encoded by `encode`, made once.
QByteArray Encoded(const std::function<void(const QImage&, std::FILE*)>& encode) {
    QImage image(24, 16, QImage::Format_BGR888);
    image.fill(Qt::darkCyan);
    char* buffer = nullptr;
    std::size_t length = 0;
    QByteArray bytes;
    if (std::FILE* out = open_memstream(&buffer, &length)) {
        encode(image, out);
        std::fclose(out);
        bytes = QByteArray(buffer, static_cast<qsizetype>(length));
    }
    std::free(buffer);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray jpeg = Encoded([](const QImage& image, std::FILE* out) { EncodeJpeg(image, out); });
    static const QByteArray png = Encoded([](const QImage& image, std::FILE* out) { EncodePng(image, out); });
    static const QByteArray tiff = Encoded([](const QImage& image, std::FILE* out) { EncodeTiff(image, out); });
    const SourceMetadata metadata = ReadMetadata(Bytes(data, size), size % 2 == 0);
    if (!metadata) return 0;
    const WrittenImage written{QSize(24, 16), false, QImage()};
    EmbedMetadata(jpeg, MetadataHolder::Jpeg, *metadata, written);
    EmbedMetadata(png, MetadataHolder::Png, *metadata, written);
    // What a TIFF output carries is read back as a checked write reads it: its pixels, and
    // its directories as strict readers read them.
    const QByteArray tiffOut = EmbedMetadata(tiff, MetadataHolder::Tiff, *metadata, written);
    const Bytes tiffBytes(reinterpret_cast<const std::uint8_t*>(tiffOut.constData()), std::size_t(tiffOut.size()));
    tolvane::fuzz::FuzzDecode(tiffBytes, DecodeTiff);
    tolvane::fuzz::Attempt([&] { CheckTiffDirectories(tiffBytes); });
    return 0;
}
