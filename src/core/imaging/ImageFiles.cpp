#include "core/imaging/ImageFiles.h"

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/codecs/Codecs.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tolvane::imaging {

namespace {

std::atomic<std::int64_t> gPixelLimit{std::int64_t(1) << 28};

enum class Reader { Jpeg, Gif, Tiff, Bmp, Ico, Pcx, Png, Pnm, Tga, Fallback };
enum class Writer { Jpeg, Gif, Tiff, Bmp, Pcx, Png, Pnm, Tga };

template <size_t N>
bool OneOf(const QString& ext, const char* const (&list)[N]) {
    for (const char* candidate : list)
        if (ext == QLatin1String(candidate))
            return true;
    return false;
}

const char* const kJpeg[] = {"jpg", "jpeg", "jpe", "jp2", "j2k", "jpc", "j2c"};
const char* const kTiff[] = {"tif", "tiff", "fax", "g3n", "g3f"};
const char* const kBmp[] = {"bmp", "dib", "rle"};
const char* const kIco[] = {"ico", "icon", "cur"};
const char* const kPcx[] = {"pcx", "pcc"};
const char* const kPnm[] = {"pxm", "ppm", "pgm", "pbm"};
const char* const kTga[] = {"tga", "targa", "vda", "icb", "vst", "pix"};

// `ext` is lower case without its dot.
Reader ReaderFor(const QString& ext) {
    if (OneOf(ext, kJpeg)) return Reader::Jpeg;
    if (ext == QLatin1String("gif")) return Reader::Gif;
    if (OneOf(ext, kTiff)) return Reader::Tiff;
    if (OneOf(ext, kBmp)) return Reader::Bmp;
    if (OneOf(ext, kIco)) return Reader::Ico;
    if (OneOf(ext, kPcx)) return Reader::Pcx;
    if (ext == QLatin1String("png")) return Reader::Png;
    if (OneOf(ext, kPnm)) return Reader::Pnm;
    if (OneOf(ext, kTga)) return Reader::Tga;
    return Reader::Fallback;
}

// Every extension outside the table is written as a Windows bitmap.
Writer WriterFor(const QString& ext) {
    if (OneOf(ext, kJpeg)) return Writer::Jpeg;
    if (ext == QLatin1String("gif")) return Writer::Gif;
    if (OneOf(ext, kTiff)) return Writer::Tiff;
    if (OneOf(ext, kPcx)) return Writer::Pcx;
    if (ext == QLatin1String("png")) return Writer::Png;
    if (OneOf(ext, kPnm)) return Writer::Pnm;
    if (OneOf(ext, kTga)) return Writer::Tga;
    return Writer::Bmp;
}

QString ExtensionWithoutDot(const QString& fileName) { return LowerExtensionOf(fileName).mid(1); }

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Reads up to `maxBytes` of the file into `buffer` (whole file when maxBytes < 0).
// Returns the file's total size. The buffer is kept per thread so large files do not pay
// for fresh memory each time.
std::int64_t ReadFileBytes(const QString& path, std::vector<std::uint8_t>& buffer, std::int64_t maxBytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(path, SystemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(path, QStringLiteral("not a regular file"));
    }
    const std::int64_t size = st.st_size;
    const std::int64_t wanted = maxBytes < 0 ? size : std::min<std::int64_t>(size, maxBytes);
    try {
        buffer.resize(static_cast<size_t>(wanted));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        throw FileError(path, QStringLiteral("the file is too large to read"));
    }
    std::int64_t done = 0;
    while (done < wanted) {
        const ssize_t got = ::read(fd, buffer.data() + done, static_cast<size_t>(wanted - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            const int error = got < 0 ? errno : 0;
            ::close(fd);
            throw FileError(path, error ? SystemReason(error) : QStringLiteral("the file shrank while being read"));
        }
        done += got;
    }
    ::close(fd);
    return size;
}

std::vector<std::uint8_t>& ThreadBuffer() {
    thread_local std::vector<std::uint8_t> buffer;
    return buffer;
}

void Decode(Reader reader, const QString& ext, Bytes data, QImage& target, const DecodeLimits& limits) {
    switch (reader) {
    case Reader::Jpeg: return DecodeJpeg(data, target, limits);
    case Reader::Gif: return DecodeGif(data, target, limits);
    case Reader::Tiff: return DecodeTiff(data, target, limits);
    case Reader::Bmp: return DecodeBmp(data, target, limits);
    case Reader::Ico: return DecodeIco(data, target, limits);
    case Reader::Pcx: return DecodePcx(data, target, limits);
    case Reader::Png: return DecodePng(data, target, limits);
    case Reader::Pnm: return DecodePnm(data, target, limits);
    case Reader::Tga: return DecodeTga(data, target, limits);
    case Reader::Fallback: return DecodeMagick(data, ext, target, limits);
    }
}

ImageInfo Probe(Reader reader, Bytes head) {
    if (head.empty())
        throw CodecError("the file is empty");
    switch (reader) {
    case Reader::Jpeg: return ProbeJpeg(head);
    case Reader::Gif: return ProbeGif(head);
    case Reader::Tiff: return ProbeTiff(head);
    case Reader::Bmp: return ProbeBmp(head);
    case Reader::Ico: return ProbeIco(head);
    case Reader::Pcx: return ProbePcx(head);
    case Reader::Png: return ProbePng(head);
    case Reader::Pnm: return ProbePnm(head);
    case Reader::Tga: return ProbeTga(head);
    case Reader::Fallback: break;
    }
    throw CodecError("no header reader");
}

PnmKind PnmKindFor(const QString& ext) {
    if (ext == QLatin1String("pbm")) return PnmKind::Bitmap;
    if (ext == QLatin1String("pgm")) return PnmKind::Graymap;
    if (ext == QLatin1String("ppm")) return PnmKind::Pixmap;
    return PnmKind::AnyMap;
}

void Encode(Writer writer, const QString& ext, const QImage& image, std::FILE* out) {
    switch (writer) {
    case Writer::Jpeg: return EncodeJpeg(image, out);
    case Writer::Gif: return EncodeGif(image, out);
    case Writer::Tiff: return EncodeTiff(image, out);
    case Writer::Bmp: return EncodeBmp(image, out, BmpDepth::BilevelOr24);
    case Writer::Pcx: return EncodePcx(image, out);
    case Writer::Png: return EncodePng(image, out);
    case Writer::Pnm: return EncodePnm(image, out, PnmKindFor(ext));
    case Writer::Tga: return EncodeTga(image, out);
    }
}

QString Reason(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

void SetPixelLimit(std::int64_t pixels) { gPixelLimit = pixels > 0 ? pixels : 1; }
std::int64_t PixelLimit() { return gPixelLimit; }

namespace {

// Reads the whole of `fileName` and hands its bytes to `decode`; every failure, reading or
// decoding, becomes a FileError naming the file and leaves `target` empty.
template <typename DecodeBytes>
void DecodeFile(const QString& fileName, QImage& target, DecodeBytes decode) {
    std::vector<std::uint8_t>& buffer = ThreadBuffer();
    try {
        ReadFileBytes(fileName, buffer, -1);
        if (buffer.empty())
            throw CodecError("the file is empty");
        decode(Bytes(buffer.data(), buffer.size()), DecodeLimits{gPixelLimit});
    } catch (const FileError&) {
        target = QImage();
        throw;
    } catch (const CodecError& e) {
        target = QImage();
        throw FileError(fileName, Reason(e));
    } catch (const std::bad_alloc&) {
        target = QImage();
        throw FileError(fileName, QStringLiteral("out of memory"));
    }
    if (buffer.capacity() > (std::size_t(64) << 20))
        std::vector<std::uint8_t>().swap(buffer);  // keep the common case, not the outlier
}

}  // namespace

void LoadImageByExtension(const QString& fileName, QImage& target) {
    const QString ext = ExtensionWithoutDot(fileName);
    DecodeFile(fileName, target, [&](Bytes data, const DecodeLimits& limits) {
        Decode(ReaderFor(ext), ext, data, target, limits);
    });
}

QImage LoadImageReduced(const QString& fileName, QSize minimum, QSize* fullSize) {
    const QString ext = ExtensionWithoutDot(fileName);
    QImage image;
    if (ReaderFor(ext) == Reader::Jpeg) {
        DecodeFile(fileName, image, [&](Bytes data, const DecodeLimits& limits) {
            DecodeJpegScaled(data, image, limits, minimum.width(), minimum.height(), fullSize);
        });
        return image;
    }
    LoadImageByExtension(fileName, image);
    if (fullSize)
        *fullSize = image.size();
    return image;
}

QImage LoadImageByExtension(const QString& fileName) {
    QImage image;
    LoadImageByExtension(fileName, image);
    return image;
}

void EncodeImageByExtension(const QImage& source, const QString& fileName, std::FILE* out) {
    if (source.isNull())
        throw FileError(fileName, QStringLiteral("there is no image to write"));
    const QString ext = ExtensionWithoutDot(fileName);
    try {
        Encode(WriterFor(ext), ext, source, out);
    } catch (const CodecError& e) {
        throw FileError(fileName, Reason(e));
    } catch (const std::bad_alloc&) {
        throw FileError(fileName, QStringLiteral("out of memory"));
    }
}

void SaveImageByExtension(const QImage& source, const QString& fileName) {
    if (source.isNull())
        throw FileError(fileName, QStringLiteral("there is no image to write"));
    AtomicFile file(fileName);
    EncodeImageByExtension(source, fileName, file.stream());
    file.commit();
}

ImageInfo ReadImageInfo(const QString& fileName) {
    const QString ext = ExtensionWithoutDot(fileName);
    const Reader reader = ReaderFor(ext);
    if (reader != Reader::Fallback) {
        std::vector<std::uint8_t> head;
        constexpr std::int64_t kHeadBytes = 256 * 1024;
        const std::int64_t size = ReadFileBytes(fileName, head, kHeadBytes);
        try {
            try {
                return Probe(reader, Bytes(head.data(), head.size()));
            } catch (const NeedMoreData&) {
                if (size <= kHeadBytes)
                    throw;
            }
            ReadFileBytes(fileName, head, -1);
            return Probe(reader, Bytes(head.data(), head.size()));
        } catch (const CodecError& e) {
            throw FileError(fileName, Reason(e));
        }
    }
    const QImage image = LoadImageByExtension(fileName);
    return ImageInfo{image.width(), image.height(), BitsPerPixel(image)};
}

}  // namespace tolvane::imaging
