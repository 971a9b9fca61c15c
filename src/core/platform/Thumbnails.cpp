#include "core/platform/Thumbnails.h"

#include "core/imaging/ImageFiles.h"

namespace tolvane::platform {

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
    // JPEG photos are decoded at a reduced scale (down to 1/8 per side) that still covers
    // the box, which skips most of the decoding work; other formats are read in full.
    QSize fullSize;
    const QImage reduced = imaging::LoadImageReduced(path, box, &fullSize, options);
    Thumbnail result;
    result.width = fullSize.width();
    result.height = fullSize.height();
    result.picture = ReduceToFit(reduced, box);
    return result;
}

}  // namespace tolvane::platform
