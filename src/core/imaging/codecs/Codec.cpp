#include "core/imaging/codecs/Codec.h"

#include <QColorSpace>
#include <string>

namespace tolvane::imaging {

void CheckDimensions(std::int64_t width, std::int64_t height, const DecodeLimits& limits) {
    if (width <= 0 || height <= 0)
        throw CodecError("invalid image size " + std::to_string(width) + " x " + std::to_string(height));
    if (width > limits.maxPixels / height || width > INT32_MAX / 4 || height > INT32_MAX / 4)
        throw CodecError("the image is too large: " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is more than the limit of " + std::to_string(limits.maxPixels) + " pixels");
}

void PrepareImage(QImage& target, int width, int height, QImage::Format format, const DecodeLimits& limits) {
    CheckDimensions(width, height, limits);
    if (target.width() == width && target.height() == height && target.format() == format && !target.isNull() &&
        target.isDetached()) {
        if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono) target.setColorTable({});
        target.setColorSpace(QColorSpace());  // a reader that knows the colour space sets it again
        return;
    }
    target = QImage();  // release the old buffer before asking for a new one
    QImage fresh(width, height, format);
    if (fresh.isNull())
        throw CodecError("out of memory for a " + std::to_string(width) + " x " + std::to_string(height) + " image");
    target = std::move(fresh);
}

int BitsPerPixel(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return 1;
        case QImage::Format_Indexed8:
        case QImage::Format_Grayscale8:
        case QImage::Format_Alpha8:
            return 8;
        case QImage::Format_Grayscale16:
            return 16;
        default:
            return 24;
    }
}

bool IsBilevel(const QImage& image) {
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

QImage BilevelOrBgr24(const QImage& image, bool bilevelWritable) {
    if (bilevelWritable && IsBilevel(image))
        return image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
    if (image.format() == QImage::Format_BGR888) return image;
    return image.convertToFormat(QImage::Format_BGR888);
}

}  // namespace tolvane::imaging
