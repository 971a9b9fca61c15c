#pragma once
// Reduces a 24-bit image to a palette of at most 256 colours: the exact colours when there
// are that few, else a median-cut palette applied with Floyd-Steinberg dithering.

#include <QImage>
#include <QVector>
#include <cstdint>
#include <vector>

namespace tolvane::imaging {

struct PalettedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indexes;  // width * height, row after row
    QVector<QRgb> table;                // at most 256 entries
};

// `bgr` is Format_BGR888.
PalettedImage QuantizeToPalette(const QImage& bgr);

}  // namespace tolvane::imaging
