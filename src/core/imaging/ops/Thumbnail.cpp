/*
 * Builds the 80 x 80 thumbnail: the source is converted to 24-bit BGR, the canvas is filled with
 * the button face and framed raised all round, and an inner box gets a sunken frame with the
 * area-averaged picture inside. The picture's longer side fills the box's 64 units, and the
 * shorter side is scaled in proportion and centred. Both drawing helpers write three bytes per
 * pixel straight into the canvas's scan lines. The path overload loads the file first and then
 * renders it the same way.
 */
#include "core/imaging/ops/Thumbnail.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"

namespace tolvane::imaging::ops {

namespace {

// The inner box spans 64 units for the proportions but 63 pixels on screen.
constexpr int kBoxUnits = 64;
constexpr int kBoxPixels = 63;
// The picture's top-left pixel sits at (8, 8); the sunken frame starts one pixel up and left of
// it, at 7.
constexpr int kBoxOrigin = 8;

void PutPixel(QImage& canvas, int x, int y, const std::uint8_t bgr[3]) {
    // Frame edges can fall outside the canvas, so those pixels are dropped rather than written
    // past the buffer.
    if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) return;
    std::memcpy(canvas.scanLine(y) + std::size_t(x) * 3, bgr, 3);
}

// Area average of every source pixel under each target pixel (the nearest pixel when the
// target is larger), straight into `target` at `at`. `source` is 24-bit.
void DrawScaledSmooth(const QImage& source, QImage& target, QPoint at, QSize size) {
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0) return;
    std::vector<int> columnStart(width + 1);
    // Target column x averages source columns columnStart[x] up to columnStart[x + 1]; for a
    // source 200 wide scaled to 63, column 0 covers source columns 0 to 2 (200 / 63 = 3).
    for (int x = 0; x <= width; ++x) columnStart[x] = int(std::int64_t(x) * sourceWidth / width);
    // 64-bit sums cannot overflow, however many source pixels one target pixel covers.
    std::vector<std::uint64_t> sums(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        const int rowBegin = int(std::int64_t(y) * sourceHeight / height);
        const int rowEnd = std::max(rowBegin + 1, int(std::int64_t(y + 1) * sourceHeight / height));
        std::fill(sums.begin(), sums.end(), 0);
        for (int sourceY = rowBegin; sourceY < rowEnd; ++sourceY) {
            const std::uint8_t* in = source.constScanLine(sourceY);
            for (int x = 0; x < width; ++x) {
                const int begin = columnStart[x];
                const int end = std::max(begin + 1, columnStart[x + 1]);
                std::uint64_t* sum = &sums[std::size_t(x) * 3];
                for (int sourceX = begin; sourceX < end; ++sourceX) {
                    sum[0] += in[sourceX * 3];
                    sum[1] += in[sourceX * 3 + 1];
                    sum[2] += in[sourceX * 3 + 2];
                }
            }
        }
        std::uint8_t* out = target.scanLine(at.y() + y) + std::size_t(at.x()) * 3;
        for (int x = 0; x < width; ++x) {
            const int begin = columnStart[x];
            const std::uint64_t count =
                std::uint64_t(std::max(begin + 1, columnStart[x + 1]) - begin) * std::uint64_t(rowEnd - rowBegin);
            for (int c = 0; c < 3; ++c)
                out[x * 3 + c] = std::uint8_t((sums[std::size_t(x) * 3 + c] + count / 2) / count);
        }
    }
}

}  // namespace

void DrawFrame3D(QImage& canvas, int x, int y, int w, int h, FrameStyle style) {
    // PutPixel writes three bytes per pixel, so any other canvas format is converted first.
    if (canvas.format() != QImage::Format_BGR888) canvas = canvas.convertToFormat(QImage::Format_BGR888);
    static const std::uint8_t kWhite[3] = {255, 255, 255};
    static const std::uint8_t kGrey[3] = {128, 128, 128};
    const std::uint8_t* first = style == FrameStyle::Raised ? kWhite : kGrey;
    const std::uint8_t* second = style == FrameStyle::Raised ? kGrey : kWhite;
    for (int column = x + w; column >= x + 1; --column)  // top edge
        PutPixel(canvas, column, y, first);
    for (int row = y; row <= y + h - 1; ++row)  // left edge
        PutPixel(canvas, x, row, first);
    for (int column = x; column <= x + w - 1; ++column)  // bottom edge
        PutPixel(canvas, column, y + h, second);
    for (int row = y + h; row >= y + 1; --row)  // right edge
        PutPixel(canvas, x + w, row, second);
}

QImage MakeThumbnail(const QImage& source, QColor buttonFace) {
    if (source.isNull() || source.width() < 1 || source.height() < 1)
        throw Error(QStringLiteral("The image is empty; no thumbnail can be made of it."));
    const QImage picture =
        source.format() == QImage::Format_BGR888 ? source : source.convertToFormat(QImage::Format_BGR888);
    if (picture.isNull()) throw Error(QStringLiteral("Not enough memory to make a thumbnail."));

    QImage thumbnail(kThumbnailSize, kThumbnailSize, QImage::Format_BGR888);
    thumbnail.fill(buttonFace);
    // With w and h of 79 the right and bottom edges land on column and row 79, so the frame traces
    // the canvas's outermost pixels.
    DrawFrame3D(thumbnail, 0, 0, kThumbnailSize - 1, kThumbnailSize - 1, FrameStyle::Raised);
    // 64-bit sides keep width * 64 from overflowing int.
    const std::int64_t width = picture.width();
    const std::int64_t height = picture.height();
    if (height >= width) {
        // A 300 x 400 picture gives span 48 and offset 8: the picture fills columns 16 to 63 and
        // rows 8 to 70, framed at columns 15 and 64 and rows 7 and 71. A picture more than 64
        // times taller than wide gets span 0 and only its frame.
        const int span = int(width * kBoxUnits / height);
        const int offset = (kBoxUnits - span) / 2;
        DrawFrame3D(thumbnail, offset + kBoxOrigin - 1, kBoxOrigin - 1, span + 1, kBoxUnits, FrameStyle::Sunken);
        DrawScaledSmooth(picture, thumbnail, QPoint(offset + kBoxOrigin, kBoxOrigin), QSize(span, kBoxPixels));
    } else {
        const int span = int(height * kBoxUnits / width);
        const int offset = (kBoxUnits - span) / 2;
        DrawFrame3D(thumbnail, kBoxOrigin - 1, offset + kBoxOrigin - 1, kBoxUnits, span + 1, FrameStyle::Sunken);
        DrawScaledSmooth(picture, thumbnail, QPoint(kBoxOrigin, offset + kBoxOrigin), QSize(kBoxPixels, span));
    }
    return thumbnail;
}

QImage MakeThumbnail(const QString& imagePath, QColor buttonFace) {
    const QImage image = LoadImageByExtension(imagePath);
    try {
        return MakeThumbnail(image, buttonFace);
    } catch (const FileError&) {
        throw;
    } catch (const Error& e) {
        throw FileError(imagePath, e.message());
    }
}

bool IsJpegName(const QString& fileName) {
    // The suffix is the text after the last dot, so "photo.JPG" counts but "photo.jpg.bak" does
    // not.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

}  // namespace tolvane::imaging::ops
