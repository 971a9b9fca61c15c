#include "core/imaging/ops/Trim.h"

#include <algorithm>
#include <cstdlib>

namespace tolvane::imaging::ops {

namespace {

// Whether two pixels lie within `tolerance` of each other in every channel.
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

}  // namespace

QRect TrimRect(const QImage& image, int tolerance) {
    const QRect whole = image.rect();
    if (image.isNull()) return whole;
    tolerance = std::clamp(tolerance, 0, kMaxTrimTolerance);
    // One pixel layout to scan, whatever the picture's own (palette, grey, 16-bit).
    const QImage pixels = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull()) return whole;  // no memory for a copy: nothing is cut rather than guessed
    const QRgb border = pixels.pixel(0, 0);
    const int width = pixels.width(), height = pixels.height();
    const auto row = [&](int y) { return reinterpret_cast<const QRgb*>(pixels.constScanLine(y)); };
    const auto rowIsBorder = [&](int y) {
        const QRgb* line = row(y);
        return std::all_of(line, line + width, [&](QRgb pixel) { return Near(pixel, border, tolerance); });
    };
    int top = 0;
    while (top < height && rowIsBorder(top)) ++top;
    if (top == height) return whole;  // one colour throughout
    int bottom = height - 1;
    while (rowIsBorder(bottom)) --bottom;  // stops at `top` at the latest
    const auto columnIsBorder = [&](int x) {
        for (int y = top; y <= bottom; ++y)
            if (!Near(row(y)[x], border, tolerance)) return false;
        return true;
    };
    int left = 0;
    while (columnIsBorder(left)) ++left;  // some pixel in rows top..bottom is not border
    int right = width - 1;
    while (columnIsBorder(right)) --right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace tolvane::imaging::ops
