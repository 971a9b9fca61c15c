#include "core/platform/Thumbnails.h"

#include "core/imaging/ImageFiles.h"

namespace tolvane::platform {

QImage ReduceToFit(const QImage& image, QSize box) {
    if (image.isNull() || box.isEmpty())
        return {};
    // Smooth scaling needs a format with full colour channels; the working formats
    // (1-bit, palette, grey) are widened first.
    QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (source.width() <= box.width() && source.height() <= box.height())
        return source;
    const QSize target = source.size().scaled(box, Qt::KeepAspectRatio);
    return source.scaled(target.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Thumbnail LoadThumbnail(const QString& path, QSize box) {
    QImage full;
    imaging::LoadImageByExtension(path, full);
    Thumbnail result;
    result.width = full.width();
    result.height = full.height();
    result.picture = ReduceToFit(full, box);
    return result;
}

}  // namespace tolvane::platform
