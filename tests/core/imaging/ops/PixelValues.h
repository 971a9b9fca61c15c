#pragma once
// Reading and writing raw pixel values of any working format, so one table of expected
// layouts serves 1-bit, palette, grey 8/16 and 24-bit images alike.

#include <QImage>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tolvane::test {

inline std::uint64_t RawPixel(const QImage& image, int x, int y) {
    const uchar* row = image.constScanLine(y);
    if (image.depth() == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    std::uint64_t value = 0;
    std::memcpy(&value, row + std::size_t(x) * (image.depth() / 8), image.depth() / 8);
    return value;
}

inline void SetRawPixel(QImage& image, int x, int y, std::uint64_t value) {
    uchar* row = image.scanLine(y);
    if (image.depth() == 1) {
        const uchar mask = uchar(0x80 >> (x & 7));
        row[x >> 3] = value ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask);
        return;
    }
    std::memcpy(row + std::size_t(x) * (image.depth() / 8), &value, image.depth() / 8);
}

// Row by row, top to bottom.
inline std::vector<std::uint64_t> RawPixels(const QImage& image) {
    std::vector<std::uint64_t> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) values.push_back(RawPixel(image, x, y));
    return values;
}

// An image of `format` whose pixel (x, y) holds values[y * width + x]; palette images get
// a table of distinct colours.
inline QImage ImageFromValues(int width, int height, QImage::Format format, const std::vector<std::uint64_t>& values) {
    QImage image(width, height, format);
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        QList<QRgb> table;
        for (int i = 0; i < (format == QImage::Format_Mono ? 2 : 256); ++i) table << qRgb(i, 255 - i, (i * 37) & 0xFF);
        image.setColorTable(table);
    }
    image.fill(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetRawPixel(image, x, y, values[std::size_t(y) * width + x]);
    return image;
}

}  // namespace tolvane::test
