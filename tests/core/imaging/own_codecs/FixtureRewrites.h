#pragma once
// Rewrites of files made by gm or ImageMagick into variants those tools do not write
// (top-down rows, older headers, RLE4, planar PCX, other Targa origins). Each takes the
// tool's file and returns the variant; the tools still read the variant as a reference.

#include <QByteArray>

namespace tolvane::test {

// BMP (40-byte header, uncompressed): rows stored top-down with a negative height.
QByteArray BmpTopDown(const QByteArray& bmp);
// BMP with 16-bit 5-5-5 bit fields: the same pixels declared as plain 16-bit (no masks).
QByteArray Bmp16WithoutMasks(const QByteArray& bmp);
// BMP (40-byte header, not bit fields): the same bitmap with a 64-byte OS/2 v2 header.
QByteArray BmpWithOs2V2Header(const QByteArray& bmp);
// 4-bit uncompressed BMP: the same pixels coded as RLE4 (runs, literal groups, two-colour runs).
QByteArray BmpRle4(const QByteArray& bmp);
// 4-bit uncompressed BMP: a PCX of four 1-bit planes (or one 4-bit plane) with its palette.
QByteArray PcxFromBmp4(const QByteArray& bmp, bool planar);
// Uncompressed Targa with bottom-left origin: stored top-left (and right-to-left).
QByteArray TgaTopOrigin(const QByteArray& tga, bool rightToLeft);

}  // namespace tolvane::test
