/*
 * Shared groundwork of the codecs: size checks made before any allocation, a target-image preparer
 * that reuses buffers, conversions into the layouts encoders take, and an in-memory stream for
 * encoders. Decoders reach CheckDimensions through PrepareImage before touching pixels. Encoders
 * pass images through BilevelOrBgr24 or PackedRgb and write through WriteAll or inside
 * EncodeToMemory.
 */
#include "core/imaging/codecs/Codec.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColorSpace>
#include <cerrno>
#include <memory>
#include <string>

#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

void CheckDimensions(std::int64_t width, std::int64_t height, const DecodeLimits& limits) {
    if (width <= 0 || height <= 0)
        throw CodecError("invalid image size " + std::to_string(width) + " x " + std::to_string(height));
    // Dividing maxPixels by height avoids a width x height product. The INT32_MAX / 4 caps keep a
    // 4-byte-per-pixel row within int. Example with the default limit: 20000 x 10000 gives
    // 178956970 / 10000 = 17895 < 20000, so it is refused.
    if (width > limits.maxPixels / height || width > INT32_MAX / 4 || height > INT32_MAX / 4)
        throw CodecError("the image is too large: " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is more than the limit of " + std::to_string(limits.maxPixels) + " pixels");
}

QByteArray EncodeToMemory(const std::function<void(std::FILE* out)>& encode) {
    const int fd = ::memfd_create("tolvane-encode", MFD_CLOEXEC);
    std::FILE* opened = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (!opened) {
        if (fd >= 0) ::close(fd);
        throw CodecError("no memory for the encoded file");
    }
    // Once fdopen succeeds the stream owns the descriptor, so fclose alone closes it, also when
    // encode throws.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(opened, std::fclose);
    encode(stream.get());
    const char* const lost = "the encoded file could not be kept in memory";
    struct stat st {};
    // The flush must come first so fstat's size includes everything encode wrote.
    if (std::fflush(stream.get()) != 0 || ::fstat(fd, &st) != 0) throw CodecError(lost);
    QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done), done);
        if (got < 0 && errno == EINTR) continue;
        // Here an early end (got == 0) is an error, since the buffer was sized from fstat.
        if (got <= 0) throw CodecError(lost);
        done += got;
    }
    return bytes;
}

void PrepareImage(QImage& target, int width, int height, QImage::Format format, const DecodeLimits& limits) {
    CheckDimensions(width, height, limits);
    if (target.width() == width && target.height() == height && target.format() == format && !target.isNull() &&
        target.isDetached()) {
        // A reused buffer of a non-palette format drops the colour table left from an earlier
        // image.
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
        // Every other format, Format_BGR888 and Format_ARGB32 among them, counts as 24.
        default:
            return 24;
    }
}

bool IsBilevel(const QImage& image) {
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

QImage BilevelOrBgr24(const QImage& image, bool bilevelWritable) {
    // MonoLSB is repacked into Mono's bit order. When bilevel is not writable, a 1-bit image
    // becomes BGR888 like any other.
    if (bilevelWritable && IsBilevel(image))
        return image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
    if (image.format() == QImage::Format_BGR888) return image;
    return image.convertToFormat(QImage::Format_BGR888);
}

void WriteAll(std::FILE* out, const void* bytes, std::size_t size) {
    if (size != 0 && std::fwrite(bytes, 1, size, out) != size)
        throw CodecError("the encoded image could not be written");
}

std::vector<std::uint8_t> PackedRgb(const QImage& image) {
    const QImage bgr = BilevelOrBgr24(image, false);
    const std::size_t row = std::size_t(bgr.width()) * 3;
    std::vector<std::uint8_t> rgb(row * std::size_t(bgr.height()));
    // Reversing each pixel's three bytes turns the BGR888 rows into R, G, B order while dropping
    // Qt's row padding.
    for (int y = 0; y < bgr.height(); ++y) SwapRedAndBlue(bgr.constScanLine(y), rgb.data() + row * y, bgr.width());
    return rgb;
}

bool HasTransparency(const QImage& image) {
    // An image without an alpha channel returns at once. Others are scanned until the first pixel
    // with alpha below 255, so a fully opaque image costs a full scan.
    if (!image.hasAlphaChannel()) return false;
    const QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255) return true;
    }
    return false;
}

}  // namespace tolvane::imaging
