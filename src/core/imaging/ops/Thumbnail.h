#pragma once
// The package thumbnail: an 80 x 80, 24-bit picture with a raised outer frame and the
// image, smoothly scaled down, inside a sunken frame on a button-face background.

#include <QColor>
#include <QImage>
#include <QString>

namespace tolvane::imaging::ops {

inline constexpr int kThumbnailSize = 80;

enum class FrameStyle { Raised, Sunken };

// One-pixel 3D frame on a 24-bit canvas (raised: white top and left, grey 128 bottom and
// right; sunken the other way round). Top edge: row y, columns x + 1 to x + w; left edge:
// column x, rows y to y + h - 1; bottom edge: row y + h, columns x to x + w - 1; right
// edge: column x + w, rows y + 1 to y + h. Pixels outside the canvas are skipped.
void DrawFrame3D(QImage& canvas, int x, int y, int w, int h, FrameStyle style);

// The thumbnail of an image already in memory (any working format).
QImage MakeThumbnail(const QImage& source, QColor buttonFace = QColor(0xF0, 0xF0, 0xF0));

// The thumbnail of an image file (BMP, JPEG or any format LoadImageByExtension reads).
// Throws FileError naming the file when it cannot be read.
QImage MakeThumbnail(const QString& imagePath, QColor buttonFace = QColor(0xF0, 0xF0, 0xF0));

// True when the lower-cased extension is ".jpg" or ".jpeg".
bool IsJpegName(const QString& fileName);

}  // namespace tolvane::imaging::ops
