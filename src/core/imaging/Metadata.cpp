#include "core/imaging/Metadata.h"

#include <zlib.h>

#include <cstdio>
#include <set>

#include "core/imaging/ExifEntries.h"
#include "core/imaging/ExifReading.h"
#include "core/imaging/Orientation.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/ops/Resample.h"

namespace tolvane::imaging {

struct MetadataParts {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    QByteArray icc;
    bool readUpright = false;
    std::optional<Turn> turnedLosslessly;
};

namespace {

// Tags of a TIFF's first directory that describe how that file stores its own pixels, or
// hold what is carried separately (XMP, IPTC, Photoshop resources, the ICC profile).
// Copied into another file they would describe pixels that are not there.
const std::set<std::uint16_t>& StorageTags() {
    static const std::set<std::uint16_t> tags = {
        0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A, 0x0111, 0x0115,
        0x0116, 0x0117, 0x0118, 0x0119, 0x011C, 0x0122, 0x0123, 0x0124, 0x0125, 0x013D, 0x0140, 0x0142, 0x0143,
        0x0144, 0x0145, 0x014A, 0x0152, 0x0153, 0x0154, 0x0155, 0x015B, 0x0200, 0x0201, 0x0202, 0x0203, 0x0205,
        0x0206, 0x0207, 0x0208, 0x0209, 0x0211, 0x0212, 0x0213, 0x0214, 0x02BC, 0x83BB, 0x8649, 0x8773,
    };
    return tags;
}

// Directories of further pictures in a TIFF or raw file (reduced images, previews): they
// point at data an output does not have.
bool IsFurtherPicture(const std::string& group) {
    return group.rfind("SubImage", 0) == 0 || group.rfind("SubThumb", 0) == 0 || group == "Image2" || group == "Image3";
}

void DropStorageTags(Exiv2::ExifData& exif) {
    for (auto tag = exif.begin(); tag != exif.end();) {
        const std::string group = tag->groupName();
        const bool storage = group == "Image" && StorageTags().count(tag->tag());
        tag = storage || IsFurtherPicture(group) ? exif.erase(tag) : std::next(tag);
    }
}

Bytes BytesOf(const QByteArray& data) {
    return Bytes(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
}

// The colour space an ICC profile's header names ("RGB ", "GRAY", "CMYK", ...).
QByteArray ProfileColourSpace(const QByteArray& icc) { return icc.size() >= 20 ? icc.mid(16, 4) : QByteArray(); }

bool ProfileFits(const QByteArray& icc, bool grey) {
    const QByteArray space = ProfileColourSpace(icc);
    return grey ? space == "GRAY" : space == "RGB ";
}

template <typename Data, typename Key>
void SetIfPresent(Data& data, const char* name, long value) {
    const auto found = data.findKey(Key(name));
    if (found != data.end()) found->setValue(std::to_string(value));
}

// A small JPEG of the picture for the EXIF thumbnail, fitted into 160 x 160 as cameras make
// it. Reduced in two steps so that a large output costs little: a nearest reduction to four
// times the size, then the smooth one.
QByteArray ThumbnailOf(const QImage& picture) {
    constexpr int kSide = 160;
    if (picture.isNull()) return {};
    const QSize size = picture.size().scaled(kSide, kSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage small = picture;
    const QSize rough = size * 4;
    if (small.width() > rough.width() && small.height() > rough.height())
        small = ops::ResizeImage(small, rough, ops::ResampleFilter::Nearest);
    small = ops::ResizeSmooth(small, size);
    try {
        return EncodeToMemory([&](std::FILE* out) { EncodeJpeg(small, out, 75, false); });
    } catch (const CodecError&) {
        return {};
    }
}

// The picture of a written JPEG, decoded at a reduced scale just large enough for a thumbnail.
QImage PictureOfJpeg(const QByteArray& jpeg) {
    QImage picture;
    try {
        DecodeJpegScaled(BytesOf(jpeg), picture, DecodeLimits{}, 160, 160);
    } catch (const std::exception&) {
        return {};
    }
    return picture;
}

// A thumbnail is small; one that claims more is not decoded.
constexpr DecodeLimits kThumbnailLimits{std::int64_t(1) << 20};

// The source's own thumbnail turned by `turn`; null when it cannot be read.
QImage TurnedThumbnail(const Exiv2::ExifData& exif, Turn turn) {
    const Exiv2::DataBuf stored = Exiv2::ExifThumbC(exif).copy();
    QImage thumbnail;
    try {
        DecodeJpeg(Bytes(stored.pData_, static_cast<size_t>(stored.size_)), thumbnail, kThumbnailLimits);
    } catch (const std::exception&) {
        return {};  // damaged, or claiming a size no thumbnail has
    }
    for (int orientation = 1; orientation <= 8; ++orientation)
        if (UprightTurn(orientation) == turn) return TurnUpright(thumbnail, orientation);
    return thumbnail;
}

// The source's EXIF made true for the written image.
Exiv2::ExifData MendedExif(const MetadataParts& source, const WrittenImage& written, bool withThumbnail,
                           const QByteArray& encoded, MetadataHolder holder) {
    Exiv2::ExifData exif = source.exif;
    if (source.readUpright) SetIfPresent<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Image.Orientation", 1);
    if (exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension")) != exif.end() ||
        exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension")) != exif.end()) {
        exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(written.size.width());
        exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(written.size.height());
    }
    Exiv2::ExifThumb thumb(exif);
    const bool hadThumbnail = thumb.copy().size_ > 0;
    QImage picture;
    if (hadThumbnail && withThumbnail) {
        // A turned source's own thumbnail, turned alike, costs far less than a decode of the
        // output; it is drawn from the output where that is not possible.
        picture = written.picture;
        if (picture.isNull() && source.turnedLosslessly) picture = TurnedThumbnail(exif, *source.turnedLosslessly);
        if (picture.isNull() && holder == MetadataHolder::Jpeg) picture = PictureOfJpeg(encoded);
    }
    thumb.erase();
    if (const QByteArray jpeg = ThumbnailOf(picture); !jpeg.isEmpty())
        thumb.setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), jpeg.size());
    return exif;
}

Exiv2::XmpData MendedXmp(const MetadataParts& source, const WrittenImage& written) {
    Exiv2::XmpData xmp = source.xmp;
    if (source.readUpright) SetIfPresent<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.tiff.Orientation", 1);
    SetIfPresent<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.tiff.ImageWidth", written.size.width());
    SetIfPresent<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.tiff.ImageLength", written.size.height());
    SetIfPresent<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.exif.PixelXDimension", written.size.width());
    SetIfPresent<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.exif.PixelYDimension", written.size.height());
    return xmp;
}

void AppendBigEndian32(QByteArray& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

// `png` with `exif` in an eXIf chunk before its first IDAT, where readers look for it (this
// Exiv2 would write it as a text chunk that few readers know). Empty when the PNG has no IDAT.
QByteArray WithPngExifChunk(const QByteArray& png, const Exiv2::ExifData& exif) {
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    if (blob.empty() || blob.size() > 0x7FFFFFFF) return {};
    const std::optional<size_t> at = PngImageDataStart(BytesOf(png));
    if (!at) return {};
    QByteArray chunk;
    AppendBigEndian32(chunk, static_cast<std::uint32_t>(blob.size()));
    chunk.append("eXIf", 4);
    chunk.append(reinterpret_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.size()));
    const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk.constData() + 4);
    AppendBigEndian32(chunk, static_cast<std::uint32_t>(crc32(0, typeAndData, static_cast<uInt>(chunk.size() - 4))));
    QByteArray result = png;
    result.insert(static_cast<qsizetype>(*at), chunk);
    return result;
}

// How much of the metadata one attempt writes: each step leaves out what most often fails.
enum class Extent { Everything, NoThumbnail, NoExif };

QByteArray Embed(const QByteArray& encoded, MetadataHolder holder, const MetadataParts& metadata,
                 const WrittenImage& written, Extent extent) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()),
                                           static_cast<long>(encoded.size()));
    if (image.get() == nullptr) return {};
    Exiv2::ExifData pngExif;
    // A TIFF's own tags describe its pixels and are kept; JPEG and PNG writers write none.
    if (holder == MetadataHolder::Tiff) image->readMetadata();
    if (extent != Extent::NoExif && !metadata.exif.empty()) {
        // A TIFF's thumbnail directory would be a second page.
        const bool thumbnail = extent == Extent::Everything && holder != MetadataHolder::Tiff;
        Exiv2::ExifData exif = MendedExif(metadata, written, thumbnail, encoded, holder);
        if (holder == MetadataHolder::Tiff) {
            // The file's own description of its pixels stays; the photo's tags join it.
            Exiv2::ExifData merged = image->exifData();
            for (const auto& tag : exif) merged[tag.key()].setValue(&tag.value());
            exif = merged;
        }
        if (holder == MetadataHolder::Png)
            pngExif = exif;  // written as an eXIf chunk below
        else
            image->setExifData(exif);
    }
    if (!metadata.xmp.empty()) image->setXmpData(MendedXmp(metadata, written));
    if (!metadata.iptc.empty()) image->setIptcData(metadata.iptc);
    if (ProfileFits(metadata.icc, written.grey)) {
        Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte*>(metadata.icc.constData()),
                               static_cast<long>(metadata.icc.size()));
        image->setIccProfile(profile, true);
    }
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0) return {};
    QByteArray result(static_cast<qsizetype>(io.size()), Qt::Uninitialized);
    const long read = io.read(reinterpret_cast<Exiv2::byte*>(result.data()), static_cast<long>(result.size()));
    io.close();
    if (read != static_cast<long>(result.size())) return {};
    return pngExif.empty() ? result : WithPngExifChunk(result, pngExif);
}

}  // namespace

SourceMetadata ReadMetadata(Bytes file, bool readUpright, std::optional<Turn> turnedLosslessly) {
    const MetadataFile kind = MetadataFileOf(file);
    if (kind == MetadataFile::Other) return nullptr;
    PrepareExiv2();
    auto parts = std::make_shared<MetadataParts>();
    parts->readUpright = readUpright;
    parts->turnedLosslessly = turnedLosslessly;
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.data()),
                                               static_cast<long>(file.size()));
        if (image.get() == nullptr) return nullptr;
        image->readMetadata();
        // A PNG's EXIF is read as for its orientation: its eXIf chunk, before the image data.
        parts->exif = kind == MetadataFile::Png ? ReadExif(file) : image->exifData();
        DropStorageTags(parts->exif);
        DropMalformedEntries(parts->exif);
        parts->xmp = image->xmpData();
        parts->iptc = image->iptcData();
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf* icc = image->iccProfile();
            parts->icc = QByteArray(reinterpret_cast<const char*>(icc->pData_), static_cast<qsizetype>(icc->size_));
        }
    } catch (const std::exception&) {
        return nullptr;  // damaged metadata counts as none
    }
    if (parts->exif.empty() && parts->xmp.empty() && parts->iptc.empty() && parts->icc.isEmpty()) return nullptr;
    return parts;
}

SourceMetadata MetadataFromBlocks(const EmbeddedMetadata& blocks, bool readUpright) {
    PrepareExiv2();
    auto parts = std::make_shared<MetadataParts>();
    parts->readUpright = readUpright;
    try {
        if (!blocks.exif.isEmpty()) {
            Exiv2::ExifParser::decode(parts->exif, reinterpret_cast<const Exiv2::byte*>(blocks.exif.constData()),
                                      static_cast<std::uint32_t>(blocks.exif.size()));
            DropStorageTags(parts->exif);
            DropMalformedEntries(parts->exif);
        }
        if (!blocks.xmp.isEmpty()) Exiv2::XmpParser::decode(parts->xmp, blocks.xmp.toStdString());
    } catch (const std::exception&) {
        return nullptr;  // damaged metadata counts as none
    }
    parts->icc = blocks.icc;
    if (parts->exif.empty() && parts->xmp.empty() && parts->icc.isEmpty()) return nullptr;
    return parts;
}

QByteArray EmbedMetadata(const QByteArray& encoded, MetadataHolder holder, const MetadataParts& metadata,
                         const WrittenImage& written) {
    PrepareExiv2();
    for (const Extent extent : {Extent::Everything, Extent::NoThumbnail, Extent::NoExif}) {
        try {
            QByteArray result = Embed(encoded, holder, metadata, written, extent);
            if (!result.isEmpty()) return result;
        } catch (const std::exception&) {
            // try again with less
        }
    }
    return encoded;
}

EmbeddedMetadata MetadataBlocks(const MetadataParts& metadata, const WrittenImage& written) {
    PrepareExiv2();
    EmbeddedMetadata blocks;
    try {
        if (!metadata.exif.empty()) {
            Exiv2::Blob blob;
            Exiv2::ExifParser::encode(blob, Exiv2::littleEndian,
                                      MendedExif(metadata, written, false, QByteArray(), MetadataHolder::Png));
            blocks.exif = QByteArray(reinterpret_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.size()));
        }
        if (!metadata.xmp.empty()) {
            std::string packet;
            if (Exiv2::XmpParser::encode(packet, MendedXmp(metadata, written)) == 0)
                blocks.xmp = QByteArray::fromStdString(packet);
        }
    } catch (const std::exception&) {
        blocks.exif.clear();  // the image is kept without what could not be written
        blocks.xmp.clear();
    }
    if (ProfileFits(metadata.icc, written.grey)) blocks.icc = metadata.icc;
    return blocks;
}

}  // namespace tolvane::imaging
