#include "core/imaging/ImageFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/common/NativeName.h"
#include "core/common/SystemReason.h"
#include "core/imaging/DecodeAdmission.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/FormatTable.h"
#include "core/imaging/Orientation.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/ops/Resample.h"

namespace tolvane::imaging {

namespace {

std::atomic<std::int64_t> gPixelLimit{kDefaultPixelLimit};

QString ExtensionWithoutDot(const QString& fileName) { return LowerExtensionOf(fileName).mid(1); }

// The largest file that can hold an image within `pixelLimit` pixels: 8 bytes a pixel (16-bit
// RGBA stored raw) and room for metadata. Anything larger is refused unread.
std::int64_t LargestPlausibleFile(std::int64_t pixelLimit) { return pixelLimit * 8 + (std::int64_t(64) << 20); }

// Reads up to `maxBytes` of the file into `buffer` (whole file when maxBytes < 0).
// Returns the file's total size. The buffer is kept per thread so large files do not pay
// for fresh memory each time. A whole read of a file larger than `refuseAbove` (when >= 0)
// fails before a byte is read.
std::int64_t ReadFileBytes(const QString& path, std::vector<std::uint8_t>& buffer, std::int64_t maxBytes,
                           std::int64_t refuseAbove = -1) {
    // Opened without waiting, and its type checked before any read: opening a named pipe or
    // a terminal for reading would otherwise block until someone writes to it.
    const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileError(path, SystemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(path, QStringLiteral("not a regular file"));
    }
    const std::int64_t size = st.st_size;
    if (maxBytes < 0 && refuseAbove >= 0 && size > refuseAbove) {
        ::close(fd);
        throw FileError(path, QStringLiteral("the file is %1 bytes, too large to hold an image within the "
                                             "limit of %2 pixels")
                                  .arg(size)
                                  .arg(gPixelLimit.load()));
    }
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
        if (got < 0 && errno == EINTR) continue;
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

ReaderKind ReaderOf(const FormatEntry* format) { return format ? format->reader : ReaderKind::None; }

const char* const kCannotRead = "this kind of file cannot be read";

// A name without a reader of its own is read only as what our writer makes of it, a Windows
// bitmap, recognised by its signature; anything else is refused, never guessed at.
// A name read as JPEG holds JPEG 2000 when its bytes say so (.jp2 and its kin were always
// written with JPEG data, and still are; files from elsewhere hold the real thing).
ReaderKind ReaderFor(const FormatEntry* format, Bytes head) {
    const ReaderKind reader = ReaderOf(format);
    if (reader == ReaderKind::Jpeg && IsJpeg2000(head)) return ReaderKind::Jpeg2000;
    if (reader != ReaderKind::None) return reader;
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') return ReaderKind::Bmp;
    throw CodecError(kCannotRead);
}

void Decode(const FormatEntry* format, Bytes data, QImage& target, const DecodeLimits& limits) {
    switch (ReaderFor(format, data)) {
        case ReaderKind::Jpeg:
            return DecodeJpeg(data, target, limits);
        case ReaderKind::Gif:
            return DecodeGif(data, target, limits);
        case ReaderKind::Tiff:
            return DecodeTiff(data, target, limits);
        case ReaderKind::Bmp:
            return DecodeBmp(data, target, limits);
        case ReaderKind::Ico:
            return DecodeIco(data, target, limits);
        case ReaderKind::Pcx:
            return DecodePcx(data, target, limits);
        case ReaderKind::Png:
            return DecodePng(data, target, limits);
        case ReaderKind::Pnm:
            return DecodePnm(data, target, limits);
        case ReaderKind::Tga:
            return DecodeTga(data, target, limits);
        case ReaderKind::Magick:
            return DecodeMagick(data, format->magickCoder, target, limits);
        case ReaderKind::Webp:
            return DecodeWebp(data, target, limits);
        case ReaderKind::Avif:
            return DecodeAvif(data, target, limits);
        case ReaderKind::Heif:
            return DecodeHeif(data, target, limits);
        case ReaderKind::Jxl:
            return DecodeJxl(data, target, limits);
        case ReaderKind::Raw:
            return DecodeRaw(data, target, limits);
        case ReaderKind::Jpeg2000:
            return DecodeJpeg2000(data, target, limits);
        case ReaderKind::None:
            break;
    }
    throw CodecError(kCannotRead);
}

ImageInfo Probe(ReaderKind reader, Bytes head) {
    if (head.empty()) throw CodecError("the file is empty");
    switch (reader) {
        case ReaderKind::Jpeg:
            return ProbeJpeg(head);
        case ReaderKind::Gif:
            return ProbeGif(head);
        case ReaderKind::Tiff:
            return ProbeTiff(head);
        case ReaderKind::Bmp:
            return ProbeBmp(head);
        case ReaderKind::Ico:
            return ProbeIco(head);
        case ReaderKind::Pcx:
            return ProbePcx(head);
        case ReaderKind::Png:
            return ProbePng(head);
        case ReaderKind::Pnm:
            return ProbePnm(head);
        case ReaderKind::Tga:
            return ProbeTga(head);
        case ReaderKind::Webp:
            return ProbeWebp(head);
        case ReaderKind::Avif:
            return ProbeAvif(head);
        case ReaderKind::Heif:
            return ProbeHeif(head);
        case ReaderKind::Jxl:
            return ProbeJxl(head);
        case ReaderKind::Raw:
            return ProbeRaw(head);
        case ReaderKind::Jpeg2000:
            return ProbeJpeg2000(head);
        case ReaderKind::Magick:
        case ReaderKind::None:
            break;
    }
    throw CodecError("no header reader");
}

PnmKind PnmKindFor(const QString& ext) {
    if (ext == QLatin1String("pbm")) return PnmKind::Bitmap;
    if (ext == QLatin1String("pgm")) return PnmKind::Graymap;
    if (ext == QLatin1String("ppm")) return PnmKind::Pixmap;
    return PnmKind::AnyMap;
}

void Encode(WriterKind writer, const QString& ext, const QImage& image, std::FILE* out, const EncodeOptions& options,
            const EmbeddedMetadata& metadata = {}) {
    switch (writer) {
        case WriterKind::Jpeg:
            return EncodeJpeg(image, out, options.jpegQuality, options.jpegProgressive);
        case WriterKind::Gif:
            return EncodeGif(image, out);
        case WriterKind::Tiff:
            return EncodeTiff(image, out, options.tiffCompression);
        case WriterKind::Bmp:
            return EncodeBmp(image, out, BmpDepth::BilevelOr24);
        case WriterKind::Pcx:
            return EncodePcx(image, out);
        case WriterKind::Png:
            return EncodePng(image, out, options.pngLevel);
        case WriterKind::Pnm:
            return EncodePnm(image, out, PnmKindFor(ext));
        case WriterKind::Tga:
            return EncodeTga(image, out);
        case WriterKind::Webp:
            return EncodeWebp(image, out, options.webpQuality, options.webpLossless, metadata);
        case WriterKind::Avif:
            return EncodeAvif(image, out, options.avifQuality, options.avifSpeed, metadata);
        case WriterKind::Heif:
            return EncodeHeif(image, out, options.heifQuality, metadata);
        case WriterKind::Jxl:
            return EncodeJxl(image, out, options.jxlQuality, options.jxlLossless, metadata);
    }
}

// Writers whose library stores the metadata itself, handed over as blocks.
bool StoresMetadataBlocks(WriterKind writer) {
    return writer == WriterKind::Webp || writer == WriterKind::Avif || writer == WriterKind::Heif ||
           writer == WriterKind::Jxl;
}

QString Reason(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

void SetPixelLimit(std::int64_t pixels) { gPixelLimit = pixels > 0 ? pixels : 1; }
std::int64_t PixelLimit() { return gPixelLimit; }

namespace {

// Before a decode allocates: the size its header claims is checked against the pixel limit
// and against what the file's bytes can hold, and the decode's memory is admitted by the
// thread's admitter (the run engine's budget). A header too damaged to read is left to the
// decoder, which says what is wrong with it.
void AdmitFileDecode(const FormatEntry* format, Bytes data, const DecodeLimits& limits) {
    const ReaderKind reader = ReaderFor(format, data);
    if (reader == ReaderKind::Magick) return;
    ImageInfo info;
    try {
        info = Probe(reader, data);
    } catch (const CodecError&) {
        return;
    }
    CheckDimensions(info.width, info.height, limits);
    CheckPlausibleSize(reader, info, std::int64_t(data.size()));
    AdmitDecode(info, DecodePeakBytes(reader, info));
}

// Reads the whole of `fileName` and hands its bytes to `decode`; every failure, reading or
// decoding, becomes a FileError naming the file and leaves `target` empty.
template <typename DecodeBytes>
void DecodeFile(const QString& fileName, const FormatEntry* format, QImage& target, DecodeBytes decode) {
    std::vector<std::uint8_t>& buffer = ThreadBuffer();
    const DecodeLimits limits{gPixelLimit};
    try {
        ReadFileBytes(fileName, buffer, -1, LargestPlausibleFile(limits.maxPixels));
        if (buffer.empty()) throw CodecError("the file is empty");
        AdmitFileDecode(format, Bytes(buffer.data(), buffer.size()), limits);
        decode(Bytes(buffer.data(), buffer.size()), limits);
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

void DecodeByExtension(const QString& extension, Bytes data, QImage& target, const DecodeLimits& limits) {
    try {
        Decode(FormatOf(extension), data, target, limits);
    } catch (const CodecError&) {
        target = QImage();
        throw;
    }
}

namespace {

// The orientation a read turns by: the photo's own when the options ask for it, else 1.
// JPEG's EXIF, PNG's eXIf chunk, TIFF's own Orientation tag and WebP's EXIF chunk record one.
int OrientationToApply(const FormatEntry* format, Bytes data, const ReadOptions& options) {
    if (!options.autoOrient) return 1;
    switch (ReaderOf(format)) {
        case ReaderKind::Jpeg:
        case ReaderKind::Png:
        case ReaderKind::Tiff:
        case ReaderKind::Webp:
            return ReadOrientation(data);
        default:
            return 1;
    }
}

// Readers whose library applies the file's own rotation and mirroring whatever the options
// say (HEIC's and AVIF's transform properties, JPEG XL's orientation field): what they deliver
// is upright, and an EXIF orientation carried on must say so.
bool TurnsItselfUpright(ReaderKind reader) {
    return reader == ReaderKind::Heif || reader == ReaderKind::Avif || reader == ReaderKind::Jxl ||
           reader == ReaderKind::Raw;
}

}  // namespace

void LoadImageByExtension(const QString& fileName, QImage& target, const ReadOptions& options,
                          SourceMetadata* metadata) {
    const FormatEntry* format = FormatOfFile(fileName);
    DecodeFile(fileName, format, target, [&](Bytes data, const DecodeLimits& limits) {
        DecodeLimits wanted = limits;
        wanted.keepAlpha = options.keepAlpha;
        Decode(format, data, target, wanted);
        if (metadata) {
            const bool upright = options.autoOrient || TurnsItselfUpright(ReaderOf(format));
            // Exiv2 does not find a HEIC's items; libheif does.
            *metadata = ReaderOf(format) == ReaderKind::Heif ? MetadataFromBlocks(ReadHeifMetadata(data), upright)
                                                             : ReadMetadata(data, upright);
        }
        if (const int orientation = OrientationToApply(format, data, options); orientation != 1)
            target = TurnUpright(target, orientation);
    });
}

QImage LoadImageReduced(const QString& fileName, QSize minimum, QSize* fullSize, const ReadOptions& options) {
    QImage image;
    const FormatEntry* format = FormatOfFile(fileName);
    if (ReaderOf(format) == ReaderKind::Raw) {
        // The camera's own preview, when it is large enough; the picture is developed otherwise.
        bool previewed = false;
        DecodeFile(fileName, format, image, [&](Bytes data, const DecodeLimits& limits) {
            previewed = DecodeRawPreview(data, image, limits) && image.width() >= minimum.width() &&
                        image.height() >= minimum.height();
            if (!previewed) return;
            if (fullSize) {
                const ImageInfo info = ProbeRaw(data);
                *fullSize = QSize(info.width, info.height);
            }
        });
        if (previewed) return image;
    }
    if (ReaderOf(format) == ReaderKind::Jpeg) {
        DecodeFile(fileName, format, image, [&](Bytes data, const DecodeLimits& limits) {
            if (IsJpeg2000(data)) {
                Decode(format, data, image, limits);
                if (fullSize) *fullSize = image.size();
                return;
            }
            const int orientation = OrientationToApply(format, data, options);
            // The box is for the upright picture; the decoder scales the stored one.
            const QSize box = SwapsSides(orientation) ? minimum.transposed() : minimum;
            DecodeJpegScaled(data, image, limits, box.width(), box.height(), fullSize);
            if (orientation != 1) {
                image = TurnUpright(image, orientation);
                if (fullSize && SwapsSides(orientation)) fullSize->transpose();
            }
        });
        return image;
    }
    LoadImageByExtension(fileName, image, options);
    if (fullSize) *fullSize = image.size();
    return image;
}

std::optional<QSize> ReducedDecodeBox(QSize stored, QSize size) {
    // A DCT-scaled decode is a coarser filter than Lanczos, so some of the reduction is left
    // to the resample. Measured on 4000x3000 photos reduced to 800x600: with a quarter over
    // the final size (decoded at 1/4) the result differs from a full decode's by about 0.6 per
    // channel on average; keeping twice the final size (1/2) halved that but was markedly
    // slower, the decode being most of the work.
    constexpr double kMargin = 1.25;
    if (size.width() < 1 || size.height() < 1 || std::int64_t(size.width()) * 2 > stored.width() ||
        std::int64_t(size.height()) * 2 > stored.height())
        return std::nullopt;
    const double scale = std::max(kMargin * size.width() / stored.width(), kMargin * size.height() / stored.height());
    return QSize(int(std::ceil(stored.width() * scale)), int(std::ceil(stored.height() * scale)));
}

void LoadImageResized(const QString& fileName, QImage& target, const std::function<QSize(QSize)>& sizeFor,
                      const ReadOptions& options, SourceMetadata* metadata) {
    const FormatEntry* format = FormatOfFile(fileName);
    QSize size;
    if (ReaderOf(format) == ReaderKind::Jpeg) {
        DecodeFile(fileName, format, target, [&](Bytes data, const DecodeLimits& limits) {
            if (IsJpeg2000(data)) {
                Decode(format, data, target, limits);
                size = ops::ResolveResampleSize(target.size(), sizeFor(target.size()));
                return;
            }
            const int orientation = OrientationToApply(format, data, options);
            const ImageInfo info = ProbeJpeg(data);
            const QSize stored(info.width, info.height);
            const QSize upright = SwapsSides(orientation) ? stored.transposed() : stored;
            size = ops::ResolveResampleSize(upright, sizeFor(upright));
            if (const std::optional<QSize> box = ReducedDecodeBox(upright, size)) {
                const QSize storedBox = SwapsSides(orientation) ? box->transposed() : *box;
                DecodeJpegScaled(data, target, limits, storedBox.width(), storedBox.height());
            } else {
                Decode(format, data, target, limits);
            }
            if (orientation != 1) target = TurnUpright(target, orientation);
            if (metadata) *metadata = ReadMetadata(data, options.autoOrient);
        });
    } else {
        LoadImageByExtension(fileName, target, options, metadata);
        size = ops::ResolveResampleSize(target.size(), sizeFor(target.size()));
    }
    target = ops::ResizeSmooth(target, size);
}

namespace {

void WriteBytes(const QByteArray& bytes, const QString& fileName, std::FILE* out) {
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out) != static_cast<size_t>(bytes.size()))
        throw FileError(fileName, SystemReason(errno));
}

std::optional<MetadataHolder> HolderOf(WriterKind writer) {
    switch (writer) {
        case WriterKind::Jpeg:
            return MetadataHolder::Jpeg;
        case WriterKind::Png:
            return MetadataHolder::Png;
        case WriterKind::Tiff:
            return MetadataHolder::Tiff;
        default:
            return std::nullopt;
    }
}

// Written with one channel by the writers that keep grey (all but JPEG's).
bool IsGrey(const QImage& image) {
    return IsBilevel(image) || image.format() == QImage::Format_Grayscale8 ||
           image.format() == QImage::Format_Grayscale16;
}

}  // namespace

bool IsJpegToJpeg(const QString& source, const QString& targetName) {
    return ReaderOf(FormatOfFile(source)) == ReaderKind::Jpeg && WriterForFile(targetName) == WriterKind::Jpeg;
}

void WriteEncoded(const QByteArray& bytes, const QString& fileName, std::FILE* out, const SourceMetadata& metadata) {
    if (!metadata || WriterForFile(fileName) != WriterKind::Jpeg) return WriteBytes(bytes, fileName, out);
    WrittenImage written;
    try {
        const ImageInfo info = ProbeJpeg(
            Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
        written.size = QSize(info.width, info.height);
        written.grey = info.bitsPerPixel == 8;
    } catch (const CodecError& e) {
        throw FileError(fileName, Reason(e));
    }
    WriteBytes(EmbedMetadata(bytes, MetadataHolder::Jpeg, *metadata, written), fileName, out);
}

namespace {

// Reads a JPEG and hands it to `transform` in the DCT domain, by `turn` after the turn that
// stands it upright when options.autoOrient; the source's metadata is read for a transformed
// output, its quality for a pixel path. JPEG 2000 data under a JPEG name is left to the pixel
// path.
template <typename Transform>
JpegTurnAttempt LoadJpegTransformed(const QString& fileName, Turn turn, const ReadOptions& options,
                                    SourceMetadata* metadata, Transform transform) {
    JpegTurnAttempt attempt;
    QImage unused;
    DecodeFile(fileName, FormatOfFile(fileName), unused, [&](Bytes data, const DecodeLimits& limits) {
        if (IsJpeg2000(data)) return;
        const int orientation = options.autoOrient ? ReadJpegOrientation(data) : 1;
        const Turn whole = Compose(UprightTurn(orientation), turn);
        attempt.turned = transform(data, whole, limits, attempt);
        if (attempt.turned && metadata) *metadata = ReadMetadata(data, options.autoOrient, whole);
        if (!attempt.turned) attempt.sourceQuality = EstimateJpegQuality(data);
    });
    return attempt;
}

}  // namespace

JpegTurnAttempt LoadJpegTurned(const QString& fileName, Turn turn, const ReadOptions& options, SourceMetadata* metadata,
                               PartialBlocks partial) {
    return LoadJpegTransformed(fileName, turn, options, metadata,
                               [&](Bytes data, Turn whole, const DecodeLimits& limits, JpegTurnAttempt& attempt) {
                                   return TurnJpegLosslessly(data, whole, limits, partial, &attempt.trimmed);
                               });
}

JpegTurnAttempt LoadJpegCropped(const QString& fileName, Turn turn, const CropFor& crop, const ReadOptions& options,
                                SourceMetadata* metadata) {
    return LoadJpegTransformed(fileName, turn, options, metadata,
                               [&](Bytes data, Turn whole, const DecodeLimits& limits, JpegTurnAttempt& attempt) {
                                   return CropJpegLosslessly(data, whole, crop, limits, &attempt.cropMiss,
                                                             &attempt.cropGrid);
                               });
}

bool IsJpegToJxl(const QString& source, const QString& targetName) {
    return ReaderOf(FormatOfFile(source)) == ReaderKind::Jpeg && WriterForFile(targetName) == WriterKind::Jxl;
}

std::optional<QByteArray> LoadJpegRepackedAsJxl(const QString& fileName, const ReadOptions& options) {
    std::optional<QByteArray> packed;
    QImage unused;
    DecodeFile(fileName, FormatOfFile(fileName), unused, [&](Bytes data, const DecodeLimits&) {
        if (IsJpeg2000(data) || (options.autoOrient && ReadJpegOrientation(data) != 1)) return;
        try {
            packed = RepackJpegAsJxl(data);
        } catch (const CodecError&) {
            // not every JPEG can be packed so (or rebuilt exactly): it is encoded from its pixels
        }
    });
    return packed;
}

QImage LoadImageByExtension(const QString& fileName, const ReadOptions& options) {
    QImage image;
    LoadImageByExtension(fileName, image, options);
    return image;
}

void EncodeImageByExtension(const QImage& source, const QString& fileName, std::FILE* out, const EncodeOptions& options,
                            const SourceMetadata& metadata) {
    if (source.isNull()) throw FileError(fileName, QStringLiteral("there is no image to write"));
    const QString ext = ExtensionWithoutDot(fileName);
    const WriterKind writer = WriterForFile(fileName);
    const std::optional<MetadataHolder> holder = HolderOf(writer);
    try {
        if (StoresMetadataBlocks(writer)) {
            const WrittenImage written{source.size(), false, source};
            return Encode(writer, ext, source, out, options,
                          metadata ? MetadataBlocks(*metadata, written) : EmbeddedMetadata{});
        }
        if (!metadata || !holder) return Encode(writer, ext, source, out, options);
        // Encoded in memory first: the metadata is written into the complete file.
        const QByteArray encoded =
            EncodeToMemory([&](std::FILE* memory) { Encode(writer, ext, source, memory, options); });
        const WrittenImage written{source.size(), writer != WriterKind::Jpeg && IsGrey(source), source};
        WriteBytes(EmbedMetadata(encoded, *holder, *metadata, written), fileName, out);
    } catch (const CodecError& e) {
        throw FileError(fileName, Reason(e));
    } catch (const std::bad_alloc&) {
        throw FileError(fileName, QStringLiteral("out of memory"));
    }
}

void SaveImageByExtension(const QImage& source, const QString& fileName, const EncodeOptions& options) {
    if (source.isNull()) throw FileError(fileName, QStringLiteral("there is no image to write"));
    AtomicFile file(fileName);
    EncodeImageByExtension(source, fileName, file.stream(), options);
    file.commit();
}

ImageInfo ReadImageInfo(const QString& fileName, const ReadOptions& options) {
    const FormatEntry* format = FormatOfFile(fileName);
    if (ReaderOf(format) != ReaderKind::Magick) {
        std::vector<std::uint8_t> head;
        constexpr std::int64_t kHeadBytes = 256 * 1024;
        const std::int64_t size = ReadFileBytes(fileName, head, kHeadBytes);
        try {
            const ReaderKind reader = ReaderFor(format, Bytes(head.data(), head.size()));
            // The size as a read delivers it: upright when the read would turn the photo.
            const auto upright = [&](ImageInfo info) {
                if (SwapsSides(OrientationToApply(format, Bytes(head.data(), head.size()), options)))
                    std::swap(info.width, info.height);
                return info;
            };
            // Containers whose header may sit anywhere in the file are read whole.
            const bool whole = reader == ReaderKind::Avif || reader == ReaderKind::Heif || reader == ReaderKind::Raw;
            if (!whole || size <= kHeadBytes) {
                try {
                    return upright(Probe(reader, Bytes(head.data(), head.size())));
                } catch (const NeedMoreData&) {
                    if (size <= kHeadBytes) throw;
                }
            }
            ReadFileBytes(fileName, head, -1, LargestPlausibleFile(gPixelLimit));
            return upright(Probe(reader, Bytes(head.data(), head.size())));
        } catch (const CodecError& e) {
            throw FileError(fileName, Reason(e));
        }
    }
    const QImage image = LoadImageByExtension(fileName, options);
    return ImageInfo{image.width(), image.height(), BitsPerPixel(image)};
}

}  // namespace tolvane::imaging
