/*
 * Reads and patches BMP, PCX and Targa headers at fixed little-endian offsets. Each rewrite copies
 * its input and then changes only the fields and bytes it needs. Offsets are read without size
 * checks, so every input must have the shape its declaration states. BMP rewrites share GeometryOf
 * and the Get/Set helpers.
 */
#include "FixtureRewrites.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace tolvane::test {

namespace {

std::uint32_t Get32(const QByteArray& b, int at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
std::uint16_t Get16(const QByteArray& b, int at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); }
void Set32(QByteArray& b, int at, std::uint32_t v) { qToLittleEndian(v, b.data() + at); }
void Set16(QByteArray& b, int at, std::uint16_t v) { qToLittleEndian(v, b.data() + at); }

struct BmpGeometry {
    int pixelOffset, width, height, bits, stride;
};

// Reads a 40-byte info header: pixel offset at 10, width 18, height 22, bits 28. Rows pad to 32
// bits, so width 37 at 4 bits gives (148+31)/32*4 = 20 bytes.
BmpGeometry GeometryOf(const QByteArray& bmp) {
    BmpGeometry g{};
    g.pixelOffset = int(Get32(bmp, 10));
    g.width = int(Get32(bmp, 18));
    g.height = int(Get32(bmp, 22));
    g.bits = Get16(bmp, 28);
    g.stride = ((g.width * g.bits + 31) / 32) * 4;
    return g;
}

// Pixel x of a 4-bit row.
int Nibble(const char* row, int x) { return (std::uint8_t(row[x / 2]) >> (x % 2 ? 0 : 4)) & 0x0F; }

}  // namespace

// Expects a positive, bottom-up height: output row r takes stored row height-1-r, and the height
// is then negated to mark top-down.
QByteArray BmpTopDown(const QByteArray& bmp) {
    const BmpGeometry g = GeometryOf(bmp);
    QByteArray out = bmp;
    for (int r = 0; r < g.height; ++r)
        std::copy_n(bmp.constData() + g.pixelOffset + (g.height - 1 - r) * g.stride, g.stride,
                    out.data() + g.pixelOffset + r * g.stride);
    Set32(out, 22, std::uint32_t(-g.height));
    return out;
}

QByteArray Bmp16WithoutMasks(const QByteArray& bmp) {
    QByteArray out = bmp;
    // Offset 30 is the compression field; 0 declares plain RGB, while the header size and pixel
    // offset stay unchanged.
    Set32(out, 30, 0);
    return out;
}

QByteArray BmpWithOs2V2Header(const QByteArray& bmp) {
    QByteArray out = bmp;
    // Widens the header from 40 to 64 bytes at the end of the info header. The size field, file
    // size and pixel offset all grow by 24, so the palette and pixels shift with it.
    out.insert(14 + 40, QByteArray(24, '\0'));
    Set32(out, 14, 64);
    Set32(out, 2, Get32(out, 2) + 24);
    Set32(out, 10, Get32(out, 10) + 24);
    return out;
}

// Rows are taken in stored order, which is also RLE order. Each row ends with (0,0) and the bitmap
// with (0,1).
QByteArray BmpRle4(const QByteArray& bmp) {
    const BmpGeometry g = GeometryOf(bmp);
    QByteArray codes;
    auto put = [&](int a, int b) {
        codes.append(char(a));
        codes.append(char(b));
    };
    for (int r = 0; r < g.height; ++r) {
        const char* row = bmp.constData() + g.pixelOffset + r * g.stride;
        int x = 0;
        while (x < g.width) {
            int run = 1;
            while (x + run < g.width && run < 255 && Nibble(row, x + run) == Nibble(row, x)) ++run;
            if (run >= 3) {
                const int v = Nibble(row, x);
                put(run, v << 4 | v);
                x += run;
                continue;
            }
            // A literal group up to the next run of three (absolute mode needs three or more).
            int end = x;
            while (end < g.width && end - x < 200 &&
                   !(end + 2 < g.width && Nibble(row, end) == Nibble(row, end + 1) &&
                     Nibble(row, end) == Nibble(row, end + 2)))
                ++end;
            const int count = end - x;
            // Example: two pixels 3,5 become (2, 0x35), and a lone 7 becomes (1, 0x70).
            if (count < 3) {  // two-colour run: alternates the two nibbles of its byte
                const int a = Nibble(row, x), b = count > 1 ? Nibble(row, x + 1) : 0;
                put(count, a << 4 | b);
            } else {
                put(0, count);
                QByteArray group;
                for (int i = 0; i < count; i += 2)
                    group.append(char(Nibble(row, x + i) << 4 | (i + 1 < count ? Nibble(row, x + i + 1) : 0)));
                // Absolute-mode data must end on a 16-bit boundary.
                if (group.size() % 2) group.append('\0');
                codes.append(group);
            }
            x += count;
        }
        put(0, 0);
    }
    put(0, 1);
    // Keeps the header and palette, then sets the file size (2), compression 2 (RLE4) at 30 and
    // the data size at 34.
    QByteArray out = bmp.left(g.pixelOffset) + codes;
    Set32(out, 2, std::uint32_t(out.size()));
    Set32(out, 30, 2);
    Set32(out, 34, std::uint32_t(codes.size()));
    return out;
}

QByteArray PcxFromBmp4(const QByteArray& bmp, bool planar) {
    const BmpGeometry g = GeometryOf(bmp);
    QByteArray header(128, '\0');
    // These are the manufacturer byte, version 5, RLE encoding, and bits per plane (1 planar, 4
    // packed). The window runs from 0,0 to width-1, height-1.
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = planar ? 1 : 4;
    Set16(header, 8, std::uint16_t(g.width - 1));
    Set16(header, 10, std::uint16_t(g.height - 1));
    // The palette starts after the info header, as BGRx entries, so it is written out as RGB
    // triples.
    const int paletteAt = 14 + int(Get32(bmp, 14));
    for (int i = 0; i < 16; ++i) {
        const char* entry = bmp.constData() + paletteAt + 4 * i;
        header[16 + 3 * i] = entry[2];
        header[16 + 3 * i + 1] = entry[1];
        header[16 + 3 * i + 2] = entry[0];
    }
    const int planes = planar ? 4 : 1;
    // Rounded up to even: for width 37, planar gives 5 then 6, and packed gives 19 then 20.
    int bytesPerLine = planar ? (g.width + 7) / 8 : (g.width + 1) / 2;
    bytesPerLine += bytesPerLine % 2;
    header[65] = char(planes);
    Set16(header, 66, std::uint16_t(bytesPerLine));
    Set16(header, 68, 1);
    QByteArray out = header;
    for (int y = 0; y < g.height; ++y) {
        // PCX is top-down, so BMP rows are read from the last stored row.
        const char* row = bmp.constData() + g.pixelOffset + (g.height - 1 - y) * g.stride;
        std::vector<std::uint8_t> line(std::size_t(bytesPerLine * planes), 0);
        for (int x = 0; x < g.width; ++x) {
            const int v = Nibble(row, x);
            if (planar) {
                for (int p = 0; p < 4; ++p)
                    if (v >> p & 1) line[std::size_t(p * bytesPerLine + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            } else {
                line[std::size_t(x / 2)] |= std::uint8_t(x % 2 ? v : v << 4);
            }
        }
        // 0xC1 marks a run of one, so even bytes of 0xC0 and above stay unambiguous; the output is
        // twice the line size.
        for (std::uint8_t byte : line) {  // every byte as a run of one
            out.append(char(0xC1));
            out.append(char(byte));
        }
    }
    return out;
}

QByteArray TgaTopOrigin(const QByteArray& tga, bool rightToLeft) {
    const int width = Get16(tga, 12), height = Get16(tga, 14), bytes = tga[16] / 8;
    // Only the ID field (its length is at byte 0) is skipped, so the file must carry no colour
    // map.
    const int start = 18 + std::uint8_t(tga[0]);
    const int rowBytes = width * bytes;
    QByteArray out = tga;
    for (int r = 0; r < height; ++r) {
        const char* src = tga.constData() + start + (height - 1 - r) * rowBytes;
        char* dst = out.data() + start + r * rowBytes;
        for (int x = 0; x < width; ++x)
            std::copy_n(src + (rightToLeft ? width - 1 - x : x) * bytes, bytes, dst + x * bytes);
    }
    // Sets bit 0x20 for top origin and 0x10 for right-to-left in descriptor byte 17. Existing bits
    // are kept, so the input must be bottom-left.
    out[17] = char(out[17] | 0x20 | (rightToLeft ? 0x10 : 0));
    return out;
}

}  // namespace tolvane::test
