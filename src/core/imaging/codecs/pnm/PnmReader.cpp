// Portable any-map reader: P1-P6, plain (text) and raw (binary), comments in the header,
// maxval 1..65535. Bitmaps become Format_Mono (bit set = black), grey maps Format_Grayscale8
// (Format_Grayscale16 for raw maps deeper than 8 bits), pixmaps Format_BGR888.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/imaging/codecs/ByteIO.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

namespace {

// These are the six characters that the C isspace test accepts in the "C" locale, checked directly
// so the result never depends on the current locale.
bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// ParseHeader fills this in. Width and height are 64-bit, so any value Tokens can return (up to
// 4294967295) stays positive, and RawRowBytes can multiply it by up to six bytes a pixel without
// overflow.
struct Header {
    int kind = 0;  // the digit after 'P'
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Bitmaps have no maxval in their header; the default of 1 keeps every maxval > 255 test false
    // for them.
    std::uint32_t maxval = 1;
    // For raw kinds this is past the single whitespace byte after the header. For plain kinds it
    // is just after the last header number, and Tokens skips the separators from there.
    std::size_t rasterOffset = 0;  // first byte after the header
};

bool IsBitmap(int kind) { return kind == 1 || kind == 4; }
bool IsGraymap(int kind) { return kind == 2 || kind == 5; }
// Relies on ParseHeader having limited kind to 1..6, so 1..3 are the text forms.
bool IsPlain(int kind) { return kind <= 3; }

// Reads whitespace-separated decimal numbers; '#' starts a comment that runs to the line's end.
class Tokens {
public:
    Tokens(Bytes data, std::size_t pos) : data_(data), pos_(pos) {}
    std::size_t Position() const { return pos_; }

    // False when the data ends before a number starts.
    bool SkipSeparators() {
        while (pos_ < data_.size()) {
            const std::uint8_t c = data_[pos_];
            // A comment stops before its line end, which the next turn of the loop skips as
            // whitespace. A comment that reaches the end of the data ends the loop with false.
            if (c == '#') {
                while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
            } else if (IsSpace(c)) {
                ++pos_;
            } else {
                return true;
            }
        }
        return false;
    }

    // A number, or nothing when the data ends first (including in the middle of its digits,
    // since more bytes could continue it: `complete` tells the caller that it may not).
    std::optional<std::uint32_t> Number(bool complete) {
        if (!SkipSeparators()) return std::nullopt;
        // A sign or any letter here fails the file, so numbers written with '+' or '-' are
        // refused.
        if (!IsDigit(data_[pos_])) throw CodecError("unexpected character in a portable any-map");
        std::uint64_t value = 0;
        while (pos_ < data_.size() && IsDigit(data_[pos_])) {
            value = value * 10 + (data_[pos_] - '0');
            // Checked after every digit in 64 bits, so value never gets past 42949672959 and
            // cannot wrap; for example "4294967296" throws at its last digit.
            if (value > 0xFFFFFFFFu) throw CodecError("number too large in a portable any-map");
            ++pos_;
        }
        // For example, a partial head ending in "P5 64" gives nothing, because the next byte could
        // make it 640; with complete set, the same bytes give 64.
        if (pos_ >= data_.size() && !complete) return std::nullopt;
        return std::uint32_t(value);
    }

    // One '0' or '1' of a plain bitmap, which needs no separators between them.
    std::optional<int> Bit() {
        if (!SkipSeparators()) return std::nullopt;
        // Consumes exactly one character, so "0110" yields four bits.
        const std::uint8_t c = data_[pos_++];
        if (c != '0' && c != '1') throw CodecError("unexpected character in a plain bitmap");
        return c - '0';
    }

private:
    Bytes data_;
    std::size_t pos_;
};

// `complete`: the span is the whole file (a header that ends early is then truncated).
Header ParseHeader(Bytes data, bool complete) {
    // Two bytes are needed to see the signature. DecodePnm turns this into a truncation error,
    // while ProbePnm passes it on so the caller can fetch more bytes.
    if (data.size() < 2) throw NeedMoreData();
    if (data[0] != 'P' || data[1] < '1' || data[1] > '6') throw CodecError("not a portable any-map (bad signature)");
    Header header;
    header.kind = data[1] - '0';
    Tokens tokens(data, 2);
    // Turns a number cut off by the end of the span into NeedMoreData.
    auto next = [&]() -> std::uint32_t {
        const auto value = tokens.Number(complete);
        if (!value) throw NeedMoreData();
        return *value;
    };
    // The order is width, height, then maxval for every kind but bitmaps, as in the file.
    header.width = next();
    header.height = next();
    if (!IsBitmap(header.kind)) {
        header.maxval = next();
        if (header.maxval == 0 || header.maxval > 65535)
            throw CodecError("invalid maxval " + std::to_string(header.maxval));
    }
    // Only zero can fail here, since the values come from unsigned 32-bit numbers. The check comes
    // after maxval is read, so "P6 0 5 0" reports the bad maxval rather than the size.
    if (header.width <= 0 || header.height <= 0)
        throw CodecError("invalid image size " + std::to_string(header.width) + " x " + std::to_string(header.height));
    // Raw pixels start after exactly one whitespace character.
    header.rasterOffset = tokens.Position();
    // Raw rasters start after exactly one whitespace byte, so a first sample whose value happens
    // to be a whitespace code is not swallowed. When a partial span ends right here, more bytes
    // are needed to tell.
    if (!IsPlain(header.kind)) {
        if (header.rasterOffset >= data.size()) {
            if (!complete) throw NeedMoreData();
        } else if (!IsSpace(data[header.rasterOffset])) {
            throw CodecError("unexpected character in a portable any-map");
        }
        ++header.rasterOffset;
    }
    return header;
}

// Only raw grey maps keep 16 bits. A plain grey map with maxval above 255 is still scaled to 8
// bits, and every pixmap becomes 24-bit.
int WorkingBits(const Header& header) {
    if (IsBitmap(header.kind)) return 1;
    if (IsGraymap(header.kind)) return header.kind == 5 && header.maxval > 255 ? 16 : 8;
    return 24;
}

// sample (0..maxval; larger values are clamped) -> 0..255.
class Scale8 {
public:
    // With maxval up to 255, every raw sample fits in one byte, so all 256 rounded results are
    // precomputed; for maxval 15, sample 7 gives (1785 + 7) / 15 = 119 and sample 15 gives 255.
    explicit Scale8(std::uint32_t maxval) : maxval_(maxval) {
        if (maxval <= 255) {
            for (std::uint32_t v = 0; v < 256; ++v)
                table_[v] = std::uint8_t((std::min(v, maxval) * 255 + maxval / 2) / maxval);
        }
    }
    std::uint8_t operator()(std::uint32_t v) const {
        // Plain samples can exceed 255. They are clamped to entry 255, which already holds the
        // result for maxval; for example, maxval 100 with sample 300 gives 255.
        if (maxval_ <= 255) return table_[std::min<std::uint32_t>(v, 255)];
        // Wide maxvals are computed per sample, and applying min first keeps the product below
        // 2^32; maxval 1023 with sample 512 gives (130560 + 511) / 1023 = 128.
        return std::uint8_t((std::min(v, maxval_) * 255u + maxval_ / 2) / maxval_);
    }

private:
    std::uint32_t maxval_;
    std::uint8_t table_[256] = {};
};

// Reads the text samples in row order straight into the image rows. DecodePnm's check only sets a
// lower bound on length, so a file that still ends early throws here.
void DecodePlain(Bytes data, const Header& header, QImage& target) {
    const int width = int(header.width), height = int(header.height);
    Tokens tokens(data, header.rasterOffset);
    const Scale8 scale(header.maxval);
    auto number = [&]() {
        const auto value = tokens.Number(true);
        if (!value) throw CodecError("truncated pixel data");
        return *value;
    };
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = target.scanLine(y);
        if (header.kind == 1) {
            // Clears the whole row, padding bits included, because bits are only ever set. Bits
            // are packed most significant first, and a 1 reads as black through the colour table
            // that DecodePnm sets.
            std::memset(row, 0, std::size_t(width + 7) / 8);
            for (int x = 0; x < width; ++x) {
                const auto bit = tokens.Bit();
                if (!bit) throw CodecError("truncated pixel data");
                row[x / 8] |= std::uint8_t(*bit << (7 - x % 8));
            }
        } else if (header.kind == 2) {
            // Grey samples are scaled to 8 bits even when maxval is above 255, matching
            // WorkingBits.
            for (int x = 0; x < width; ++x) row[x] = scale(number());
        } else {
            for (int x = 0; x < width; ++x) {
                // The file gives red, green, blue, but Format_BGR888 stores blue first, so red
                // goes to byte 2.
                row[3 * x + 2] = scale(number());
                row[3 * x + 1] = scale(number());
                row[3 * x + 0] = scale(number());
            }
        }
    }
}

// Rows hold no padding beyond P4's round-up to whole bytes; for example, a P6 that is 10 pixels
// wide with maxval 1000 takes 10 × 3 × 2 = 60 bytes a row.
std::int64_t RawRowBytes(const Header& header) {
    if (header.kind == 4) return (header.width + 7) / 8;
    return header.width * (header.kind == 6 ? 3 : 1) * (header.maxval > 255 ? 2 : 1);
}

void CheckRawSize(Bytes data, const Header& header) {
    // Checks the whole raster once, before the image is allocated, because DecodeRaw reads rows by
    // offset with no bounds checks of its own.
    if (!bytes::Fits(header.rasterOffset, std::uint64_t(RawRowBytes(header) * header.height), data.size()))
        throw CodecError("truncated pixel data");
}

void DecodeRaw(Bytes data, const Header& header, QImage& target) {
    const int width = int(header.width), height = int(header.height);
    const bool wide = header.maxval > 255;
    const std::int64_t rowBytes = RawRowBytes(header);
    const Scale8 scale(header.maxval);
    const std::uint32_t maxval = header.maxval;
    for (int y = 0; y < height; ++y) {
        // Rows follow one another with no gap, so row y starts y × rowBytes past the header.
        const std::uint8_t* src = data.data() + header.rasterOffset + std::size_t(y) * std::size_t(rowBytes);
        std::uint8_t* dst = target.scanLine(y);
        if (header.kind == 4) {
            // Raw bitmap rows already use Format_Mono's bit packing and its meaning of a set bit,
            // so they are copied whole, padding bits included.
            std::memcpy(dst, src, std::size_t(rowBytes));
        } else if (header.kind == 5 && wide) {
            auto* out = reinterpret_cast<std::uint16_t*>(dst);
            for (int x = 0; x < width; ++x) {
                // Samples are big-endian. Each is clamped to maxval, then stretched to 0..65535
                // with rounding; maxval 1023 with sample 512 gives 32800, and v × 65535 stays
                // below 2^32.
                const std::uint32_t v = std::min<std::uint32_t>((src[2 * x] << 8) | src[2 * x + 1], maxval);
                out[x] = std::uint16_t(maxval == 65535 ? v : (v * 65535u + maxval / 2) / maxval);
            }
        } else if (header.kind == 5) {
            // With maxval 255, each byte maps to itself, so the row is copied.
            if (maxval == 255)
                std::memcpy(dst, src, std::size_t(width));
            else
                for (int x = 0; x < width; ++x) dst[x] = scale(src[x]);
        } else if (wide) {
            // Each pixel takes six bytes, and each big-endian sample is reduced to 8 bits by
            // Scale8.
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = src + 6 * x;
                dst[3 * x + 2] = scale((p[0] << 8) | p[1]);
                dst[3 * x + 1] = scale((p[2] << 8) | p[3]);
                dst[3 * x + 0] = scale((p[4] << 8) | p[5]);
            }
        } else if (maxval == 255) {
            // With maxval 255, the samples need no scaling, only the reversal into blue-first byte
            // order.
            SwapRedAndBlue(src, dst, width);
        } else {
            for (int x = 0; x < width; ++x) {
                dst[3 * x + 2] = scale(src[3 * x + 0]);
                dst[3 * x + 1] = scale(src[3 * x + 1]);
                dst[3 * x + 0] = scale(src[3 * x + 2]);
            }
        }
    }
}

}  // namespace

// The steps run in this order: header, dimensions through CheckDimensions, a length check against
// the data, then allocation and pixels. The order means an oversized or short file is refused
// before memory is taken.
void DecodePnm(Bytes data, QImage& target, const DecodeLimits& limits) {
    Header header;
    try {
        header = ParseHeader(data, true);
    } catch (const NeedMoreData&) {
        throw CodecError("the file ends inside its header (truncated)");
    }
    CheckDimensions(header.width, header.height, limits);
    const int bits = WorkingBits(header);
    const QImage::Format format = bits == 1    ? QImage::Format_Mono
                                  : bits == 8  ? QImage::Format_Grayscale8
                                  : bits == 16 ? QImage::Format_Grayscale16
                                               : QImage::Format_BGR888;
    // Every plain sample takes at least one character and a separator (bitmap digits need
    // none): refuse a claim the data cannot meet before allocating for it.
    if (IsPlain(header.kind)) {
        // For plain kinds, rasterOffset never passes data.size() because Tokens stops at the end,
        // so stored cannot wrap. A 2 × 2 P3 holds 12 samples and needs at least 2 × 12 − 1 = 23
        // bytes; a P1 needs one byte per pixel.
        const std::uint64_t samples =
            std::uint64_t(header.width) * std::uint64_t(header.height) * (header.kind == 3 ? 3 : 1);
        const std::uint64_t stored = data.size() - header.rasterOffset;
        if ((header.kind == 1 ? samples : 2 * samples - 1) > stored) throw CodecError("truncated pixel data");
    } else {
        CheckRawSize(data, header);
    }
    PrepareImage(target, int(header.width), int(header.height), format, limits);
    // Index 0 is white and 1 is black, so set bits from both bitmap forms read as black.
    if (bits == 1) target.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    if (IsPlain(header.kind))
        DecodePlain(data, header, target);
    else
        DecodeRaw(data, header, target);
}

// A partial head is read with complete false, so a number cut off at the end raises NeedMoreData
// to the caller instead of giving a wrong size.
ImageInfo ProbePnm(Bytes head) {
    const Header header = ParseHeader(head, false);
    return ImageInfo{int(header.width), int(header.height), WorkingBits(header)};
}

}  // namespace tolvane::imaging
