#include "core/imaging/ExifReading.h"

#include <QDateTime>
#include <QFile>
#include <cstring>
#include <mutex>

#include "core/common/FileSystem.h"

namespace tolvane::imaging {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Walks a PNG's chunks up to its image data, handing each chunk's type and body to `visit`,
// which returns true to stop there. Returns where the walk stopped: at the first IDAT or
// IEND, at the chunk `visit` chose, or at the end of the bytes (also where a length runs past
// them), so a head of the file is enough.
template <typename Visit>
size_t WalkPngHead(Bytes png, Visit visit) {
    size_t at = sizeof kPngSignature;
    while (at + 8 <= png.size()) {
        const std::uint32_t length = BigEndian32(png.data() + at);
        const std::uint8_t* type = png.data() + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return at;
        const size_t body = at + 8;
        if (length > png.size() - body) break;  // cut short or a length no file has
        if (visit(type, png.subspan(body, length))) return at;
        at = body + length + 4;  // and the CRC
    }
    return png.size();
}

// The body of a PNG's eXIf chunk when one comes before the first IDAT; empty otherwise.
Bytes PngExifBody(Bytes png) {
    Bytes exif;
    WalkPngHead(png, [&](const std::uint8_t* type, Bytes body) {
        if (std::memcmp(type, "eXIf", 4) != 0) return false;
        exif = body;
        return true;
    });
    // A few writers put the JPEG segment's "Exif\0\0" in front of the TIFF data.
    if (exif.size() >= 6 && std::memcmp(exif.data(), "Exif\0\0", 6) == 0) exif = exif.subspan(6);
    return exif;
}

bool StartsWith(Bytes data, const void* prefix, size_t size) {
    return data.size() >= size && std::memcmp(data.data(), prefix, size) == 0;
}

}  // namespace

void PrepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The XMP toolkit shares state between threads; with a lock given here, Exiv2 takes
        // it around every use of the toolkit.
        static std::recursive_mutex xmpLock;
        Exiv2::XmpParser::initialize(
            [](void* lock, bool take) {
                auto* mutex = static_cast<std::recursive_mutex*>(lock);
                take ? mutex->lock() : mutex->unlock();
            },
            &xmpLock);
        // Warnings about odd maker notes are no concern of a batch run's user.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // HEIC, AVIF and JPEG XL's container are read only when asked for.
        Exiv2::enableBMFF(true);
    });
}

std::optional<size_t> PngImageDataStart(Bytes png) {
    const size_t at = WalkPngHead(png, [](const std::uint8_t*, Bytes) { return false; });
    if (at + 8 <= png.size() && std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) return at;
    return std::nullopt;
}

MetadataFile MetadataFileOf(Bytes data) {
    if (data.size() >= 4 && data[0] == 0xFF && data[1] == 0xD8) return MetadataFile::Jpeg;
    if (StartsWith(data, "II*\0", 4) || StartsWith(data, "MM\0*", 4)) return MetadataFile::Tiff;
    if (StartsWith(data, kPngSignature, sizeof kPngSignature)) return MetadataFile::Png;
    if (data.size() >= 12 && StartsWith(data, "RIFF", 4) && std::memcmp(data.data() + 8, "WEBP", 4) == 0)
        return MetadataFile::Webp;
    if (data.size() >= 12 && std::memcmp(data.data() + 4, "ftyp", 4) == 0) return MetadataFile::Bmff;
    if (StartsWith(data, "\0\0\0\x0CJXL \r\n\x87\n", 12)) return MetadataFile::Bmff;
    return MetadataFile::Other;
}

Exiv2::ExifData ReadExif(Bytes data) {
    const MetadataFile kind = MetadataFileOf(data);
    if (kind == MetadataFile::Other) return {};
    const bool png = kind == MetadataFile::Png;
    PrepareExiv2();
    try {
        if (png) {
            Exiv2::ExifData exif;
            const Bytes body = PngExifBody(data);
            if (!body.empty())
                Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(body.data()),
                                          static_cast<std::uint32_t>(body.size()));
            return exif;
        }
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(data.data()),
                                               static_cast<long>(data.size()));
        if (image.get() == nullptr) return {};
        image->readMetadata();
        return image->exifData();
    } catch (const std::exception&) {
        return {};  // damaged metadata counts as none
    }
}

long ExifNumber(const Exiv2::ExifData& exif, const char* key, long fallback) {
    try {
        const auto tag = exif.findKey(Exiv2::ExifKey(key));
        if (tag == exif.end() || tag->count() < 1) return fallback;
        return tag->toLong();
    } catch (const std::exception&) {
        return fallback;
    }
}

namespace {

// A JPEG's or PNG's EXIF comes before its image data, well within this; a TIFF's directory
// may sit anywhere, so a TIFF is read whole.
constexpr qint64 kMetadataHead = qint64(8) << 20;

}  // namespace

Exiv2::ExifData ReadExifOfFile(const QString& fileName) {
    // Only a regular file is opened: opening a named pipe would wait for a writer.
    if (!IsRegularFile(fileName)) return {};
    QFile file;
    if (!OpenForReading(file, fileName)) return {};
    QByteArray bytes = file.read(kMetadataHead);
    const bool tiff = bytes.startsWith("II*") || bytes.startsWith("MM");
    if (tiff && file.size() > bytes.size()) bytes += file.readAll();
    return ReadExif(Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

// EXIF writes "YYYY:MM:DD HH:MM:SS" in the camera's local time; blanks or zeros mean unknown.
QDateTime ExifDateTime(const Exiv2::ExifData& exif, const char* key) {
    try {
        const auto tag = exif.findKey(Exiv2::ExifKey(key));
        if (tag == exif.end()) return {};
        const QString text = QString::fromStdString(tag->toString()).trimmed();
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy:MM:dd"));
        const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!date.isValid() || !time.isValid()) return {};
        // Only the reading of the camera's clock is drawn: a time that this machine's zone
        // skips (a spring-forward hour) is kept as read rather than lost.
        const QDateTime local(date, time);
        return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
    } catch (const std::exception&) {
        return {};
    }
}

QString ExifText(const Exiv2::ExifData& exif, const char* key) {
    try {
        const auto tag = exif.findKey(Exiv2::ExifKey(key));
        if (tag == exif.end()) return {};
        return QString::fromStdString(tag->toString()).trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace tolvane::imaging
