#pragma once
// Small helpers the pixel operations share: rounding requested sizes, checking them
// against the pixel limit, and reading single bits of 1-bit rows.

#include <QImage>
#include <QSize>
#include <cstdint>

namespace tolvane::imaging::ops::detail {

// Nearest integer with halves to even, clamped into int's range (NaN gives 0).
int RoundHalfEven(double value);

// The whole part of `value` (toward zero), clamped into int's range (NaN gives 0).
int WholePart(double value);

// Throws tolvane::Error when width x height exceeds the reader's pixel limit.
void CheckResultSize(QSize size);

// Bytes per pixel of an image whose depth is a whole number of bytes; 0 for 1-bit images.
inline int BytesPerPixel(const QImage& image) { return image.depth() >= 8 ? image.depth() / 8 : 0; }

inline bool IsLsbFirst(const QImage& image) { return image.format() == QImage::Format_MonoLSB; }

inline bool ReadBit(const std::uint8_t* row, int x, bool lsbFirst) {
    const std::uint8_t mask = lsbFirst ? std::uint8_t(1u << (x & 7)) : std::uint8_t(0x80u >> (x & 7));
    return (row[x >> 3] & mask) != 0;
}

inline void WriteBit(std::uint8_t* row, int x, bool lsbFirst, bool value) {
    const std::uint8_t mask = lsbFirst ? std::uint8_t(1u << (x & 7)) : std::uint8_t(0x80u >> (x & 7));
    if (value)
        row[x >> 3] |= mask;
    else
        row[x >> 3] &= std::uint8_t(~mask);
}

// A fresh image of `size` with the format, colour table and resolution of `like`.
// Throws tolvane::Error when the size exceeds the limit or memory runs out.
QImage MakeLike(const QImage& like, QSize size);

// The image reversed left to right, top to bottom, or both (a half turn), in one pass.
QImage FlipImage(const QImage& image, bool horizontal, bool vertical);

}  // namespace tolvane::imaging::ops::detail
