/*
 * Verifies a freshly written image file. ReadWhole flushes the still-open stream and reads its
 * bytes back through a second, read-only descriptor. CheckWrittenImage decodes those bytes with
 * the reader for the writer that the file name selects, then compares the decoded size with the
 * image that was written. Every system, codec or memory failure becomes a FileError naming the
 * file.
 */
#include "core/imaging/ReadBack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "core/common/Error.h"
#include "core/common/SystemReason.h"
#include "core/imaging/FormatTable.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

// An extension whose reader reads what the writer writes. Several names share a writer with
// no reader of their own (.pic, .ico and .scr files are written as Windows bitmaps).
const char* ReaderExtensionOf(WriterKind writer) {
    switch (writer) {
        case WriterKind::Bmp:
            return ".bmp";
        case WriterKind::Jpeg:
            return ".jpg";
        case WriterKind::Gif:
            return ".gif";
        case WriterKind::Tiff:
            return ".tif";
        case WriterKind::Pcx:
            return ".pcx";
        case WriterKind::Png:
            return ".png";
        case WriterKind::Pnm:
            return ".ppm";
        case WriterKind::Tga:
            return ".tga";
        case WriterKind::Webp:
            return ".webp";
        case WriterKind::Avif:
            return ".avif";
        case WriterKind::Heif:
            return ".heic";
        case WriterKind::Jxl:
            return ".jxl";
    }
    // Reached only for a value outside the enumerators; the bitmap reader is the fallback.
    return ".bmp";
}

// Closes the descriptor when the scope ends, so each throw after the open leaves nothing open; a
// failed open (-1) is not closed.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::vector<std::uint8_t> ReadWhole(const QString& fileName, std::FILE* written) {
    // Bytes still in stdio's buffer would be missing from the descriptor's view.
    if (std::fflush(written) != 0) throw FileError(fileName, SystemReason(errno));
    // The temporary is open for writing only: read it through a descriptor of its own.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(::fileno(written));
    const Descriptor reader{::open(self.constData(), O_RDONLY | O_CLOEXEC)};
    const int fd = reader.fd;
    if (fd < 0) throw FileError(fileName, SystemReason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw FileError(fileName, SystemReason(errno));
    // pread at explicit offsets leaves the writer's own file position untouched.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(fileName, SystemReason(errno));
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    // If the file ends early (got == 0), the vector is cut to what was actually read.
    bytes.resize(done);
    return bytes;
}

}  // namespace

void CheckWrittenImage(const QImage& image, const QString& fileName, std::FILE* written) {
    const std::vector<std::uint8_t> bytes = ReadWhole(fileName, written);
    const QString failed = QStringLiteral("the written file does not read back (%1)");
    if (bytes.empty()) throw FileError(fileName, failed.arg(QStringLiteral("it is empty")));
    QImage decoded;
    try {
        // The limit is never below the written image's own pixel count, so a 20000 x 10000 image
        // (200 million pixels, above the default limit) still reads back.
        const DecodeLimits limits{std::max<std::int64_t>(PixelLimit(), std::int64_t(image.width()) * image.height())};
        const WriterKind writer = WriterForFile(fileName);
        DecodeByExtension(QString::fromLatin1(ReaderExtensionOf(writer)), Bytes(bytes.data(), bytes.size()), decoded,
                          limits);
        // Metadata carried from a source sits in a TIFF's own directory, where a damaged entry
        // makes strict readers refuse the whole file though the pixels read.
        if (writer == WriterKind::Tiff) CheckTiffDirectories(Bytes(bytes.data(), bytes.size()));
    } catch (const CodecError& e) {
        throw FileError(fileName, failed.arg(QString::fromUtf8(e.what())));
    } catch (const std::bad_alloc&) {
        throw FileError(fileName, QStringLiteral("out of memory"));
    }
    // Only the dimensions are compared, not the pixels.
    if (decoded.size() != image.size())
        throw FileError(fileName, failed.arg(QStringLiteral("it holds %1 x %2 pixels, not %3 x %4")
                                                 .arg(decoded.width())
                                                 .arg(decoded.height())
                                                 .arg(image.width())
                                                 .arg(image.height())));
}

}  // namespace tolvane::imaging
