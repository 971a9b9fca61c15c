#pragma once
// Trimming: the uniform border around a picture (a scanner's white margin, a frame of one
// colour) found and cut off. The border's colour is the top-left corner's; a row or column
// belongs to the border while every pixel in it lies within the tolerance of that colour.

#include <QImage>
#include <QRect>

namespace tolvane::imaging::ops {

// The largest tolerance: any colour is then as good as any other, by one channel's range.
inline constexpr int kMaxTrimTolerance = 255;

// The part of `image` inside its uniform border: each of red, green, blue and alpha may
// differ from the top-left pixel's by at most `tolerance` (0 to 255) for a pixel to count
// as border. The whole picture when it has no border, or nothing but border (a picture of
// one colour is left as it is rather than cut to nothing).
QRect TrimRect(const QImage& image, int tolerance);

}  // namespace tolvane::imaging::ops
