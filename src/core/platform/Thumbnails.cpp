#include "core/platform/Thumbnails.h"

#include <sys/stat.h>

#include <QCache>
#include <mutex>
#include <optional>

#include "core/common/NativeName.h"
#include "core/imaging/EmbeddedThumbnail.h"
#include "core/imaging/ImageFiles.h"

namespace tolvane::platform {

namespace {

// Pictures made lately, so that a folder shown again (or the same file in another view) costs
// nothing; a file changed since is made anew, its time or size telling.
constexpr int kCacheKilobytes = 64 * 1024;
std::mutex gCacheMutex;

QCache<QString, Thumbnail>& Cache() {
    static QCache<QString, Thumbnail> cache(kCacheKilobytes);
    return cache;
}

int CostInKilobytes(const Thumbnail& thumbnail) { return int(thumbnail.picture.sizeInBytes() / 1024) + 1; }

std::optional<QString> CacheKey(const QString& path, QSize box, const imaging::ReadOptions& options) {
    struct stat info {};
    if (::stat(NativeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // The path joins the key as it is: as an argument its own "%1" would be replaced.
    return path + QStringLiteral("|%1x%2|%3|%4.%5|%6")
                      .arg(box.width())
                      .arg(box.height())
                      .arg(options.autoOrient ? 1 : 0)
                      .arg(qint64(info.st_mtim.tv_sec))
                      .arg(qint64(info.st_mtim.tv_nsec))
                      .arg(qint64(info.st_size));
}

}  // namespace

QImage ReduceToFit(const QImage& image, QSize box) {
    if (image.isNull() || box.isEmpty()) return {};
    QImage source = image;
    const QSize target = source.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // A multi-megapixel photo is first sampled down to four times the target size, which
    // costs a few thousand pixel reads instead of a pass over every pixel; the smooth pass
    // then averages 4 x 4 samples per thumbnail pixel, plenty for a picture this small.
    if (source.width() > 4 * target.width() && source.height() > 4 * target.height())
        source = source.scaled(target * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Smooth scaling needs a format with full colour channels; the working formats
    // (1-bit, palette, grey) are widened first.
    if (source.format() != QImage::Format_RGB32) source = source.convertToFormat(QImage::Format_RGB32);
    if (source.width() <= box.width() && source.height() <= box.height()) return source;
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Thumbnail LoadThumbnail(const QString& path, QSize box, const imaging::ReadOptions& options) {
    const std::optional<QString> key = CacheKey(path, box, options);
    if (key) {
        const std::lock_guard lock(gCacheMutex);
        if (const Thumbnail* kept = Cache().object(*key)) return *kept;
    }
    // A camera's own small picture when it will do; else JPEG photos are decoded at a reduced
    // scale (down to 1/8 per side) that still covers the box, which skips most of the
    // decoding work; other formats are read in full.
    QSize fullSize;
    QImage reduced;
    if (std::optional<QImage> embedded = imaging::LoadEmbeddedThumbnail(path, box, &fullSize, options))
        reduced = std::move(*embedded);
    else
        reduced = imaging::LoadImageReduced(path, box, &fullSize, options);
    Thumbnail result;
    result.width = fullSize.width();
    result.height = fullSize.height();
    result.picture = ReduceToFit(reduced, box);
    if (key) {
        const std::lock_guard lock(gCacheMutex);
        Cache().insert(*key, new Thumbnail(result), CostInKilobytes(result));
    }
    return result;
}

}  // namespace tolvane::platform
