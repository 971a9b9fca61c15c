#pragma once
// Rotation by an angle that is not a multiple of 90 degrees.

#include <QColor>
#include <QImage>

namespace tolvane::imaging::ops::detail {

// Turns `image` anticlockwise by `degrees` onto a canvas that holds the whole turned
// picture, sampling bilinearly; the corners the picture does not cover get `background`.
// The result is 24-bit whatever the source's depth, but for a Format_ARGB32 source, whose
// alpha is turned alike and whose uncovered corners are transparent.
QImage TurnFree(const QImage& image, double degrees, QColor background);

}  // namespace tolvane::imaging::ops::detail
