// The quality a JPEG was written at, read back from its luminance quantisation table.
//
// Encoders that follow the IJG code scale one standard table by the quality: a factor of
// 5000 / q percent below 50, 200 - 2q percent from 50 on, each entry rounded and kept in
// 1..255 (or 1..32767 when the encoder was not held to baseline). The quality whose scaled table lies nearest the
// file's is the answer; for a file written so it is the exact quality, for another encoder's tables a fair equivalent.

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

// The standard luminance table, in natural (row by row) order, as libjpeg keeps its tables.
constexpr std::array<unsigned, DCTSIZE2> kStandardLuminance = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99,
};

long ScaledEntry(unsigned standard, int quality, long largest) {
    const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const long value = (static_cast<long>(standard) * scale + 50) / 100;
    return std::clamp(value, 1L, largest);
}

// How far `table` lies from the standard one scaled for `quality`, with entries held to
// `largest`.
unsigned long Distance(const std::array<unsigned, DCTSIZE2>& table, int quality, long largest) {
    unsigned long distance = 0;
    for (size_t i = 0; i < table.size(); ++i)
        distance += static_cast<unsigned long>(
            std::abs(static_cast<long>(table[i]) - ScaledEntry(kStandardLuminance[i], quality, largest)));
    return distance;
}

struct QuietErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<QuietErrors*>(info->err)->jump, 1); }
void Ignore(j_common_ptr, int) {}

// Copies the first luminance table out of the header. No C++ object with a destructor lives
// in this frame (longjmp would skip it).
bool ReadLuminanceTable(jpeg_decompress_struct& info, QuietErrors& errors, Bytes data,
                        std::array<unsigned, DCTSIZE2>& table) {
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    const JQUANT_TBL* luminance = info.quant_tbl_ptrs[0];
    if (!luminance) return false;
    for (int i = 0; i < DCTSIZE2; ++i) table[static_cast<size_t>(i)] = luminance->quantval[i];
    return true;
}

}  // namespace

std::optional<int> EstimateJpegQuality(Bytes data) {
    jpeg_decompress_struct info{};
    QuietErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = Fail;
    errors.base.emit_message = Ignore;
    jpeg_create_decompress(&info);
    std::array<unsigned, DCTSIZE2> table{};
    const bool read = ReadLuminanceTable(info, errors, data, table);
    jpeg_destroy_decompress(&info);
    if (!read) return std::nullopt;
    int best = 0;
    unsigned long bestDistance = ~0UL;
    for (int quality = 1; quality <= 100; ++quality) {
        const unsigned long distance = std::min(Distance(table, quality, 255), Distance(table, quality, 32767));
        if (distance < bestDistance) {  // ties keep the lower quality: never claim more than the file has
            bestDistance = distance;
            best = quality;
        }
    }
    return best;
}

}  // namespace tolvane::imaging
