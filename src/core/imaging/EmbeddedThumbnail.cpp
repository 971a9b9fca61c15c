#include "core/imaging/EmbeddedThumbnail.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/common/FileSystem.h"
#include "core/imaging/ExifReading.h"
#include "core/imaging/Orientation.h"
#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

// EXIF lives in the first marker segment (at most 64 KB); the frame header follows the
// application segments, which a colour profile or a second preview may lengthen.
constexpr size_t kHeadBytes = 256 * 1024;
// The largest embedded picture taken; beyond this it is a second preview, not a thumbnail.
constexpr std::int64_t kLargestThumbnailPixels = 1'000'000;
// How far the shapes may differ: rounding of a 160-pixel side, not padding.
constexpr double kShapeTolerance = 0.02;

std::vector<std::uint8_t> ReadHead(const QString& fileName) {
    std::vector<std::uint8_t> head(kHeadBytes);
    const int fd = OpenPath(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    size_t filled = 0;
    while (filled < head.size()) {
        const ssize_t got = ::read(fd, head.data() + filled, head.size() - filled);
        if (got <= 0) break;
        filled += size_t(got);
    }
    ::close(fd);
    head.resize(filled);
    return head;
}

bool SameShape(QSize a, QSize b) {
    const double ratioA = double(a.width()) / a.height();
    const double ratioB = double(b.width()) / b.height();
    return std::abs(ratioA - ratioB) <= kShapeTolerance * ratioB;
}

}  // namespace

std::optional<QImage> LoadEmbeddedThumbnail(const QString& fileName, QSize box, QSize* fullSize,
                                            const ReadOptions& options) {
    // Only a regular file: a named pipe would wait for a writer.
    if (box.isEmpty() || !IsRegularFile(fileName)) return std::nullopt;
    const std::vector<std::uint8_t> head = ReadHead(fileName);
    const Bytes bytes(head.data(), head.size());
    if (head.size() < 3 || head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF) return std::nullopt;
    try {
        const ImageInfo stored = ProbeJpeg(bytes);
        const Exiv2::ExifData exif = ReadExif(bytes);
        if (exif.empty()) return std::nullopt;
        const Exiv2::ExifThumbC thumbnail(exif);
        if (std::string(thumbnail.mimeType()) != "image/jpeg") return std::nullopt;
        const Exiv2::DataBuf data = thumbnail.copy();
        if (data.size_ <= 0) return std::nullopt;
        QImage picture;
        DecodeLimits limits;
        limits.maxPixels = kLargestThumbnailPixels;
        DecodeJpeg(Bytes(data.pData_, size_t(data.size_)), picture, limits);
        const int orientation = options.autoOrient ? ReadJpegOrientation(bytes) : 1;
        if (orientation != 1) picture = TurnUpright(picture, orientation);
        const QSize upright =
            SwapsSides(orientation) ? QSize(stored.height, stored.width) : QSize(stored.width, stored.height);
        if (picture.isNull() || !SameShape(picture.size(), upright)) return std::nullopt;
        const QSize needed = upright.scaled(box, Qt::KeepAspectRatio).boundedTo(upright);
        if (picture.width() < needed.width() || picture.height() < needed.height()) return std::nullopt;
        if (fullSize) *fullSize = upright;
        return picture;
    } catch (const std::exception&) {
        return std::nullopt;  // damaged metadata or thumbnail: the photo itself decides
    }
}

}  // namespace tolvane::imaging
