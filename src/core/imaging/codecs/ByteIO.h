#pragma once
// Little helpers shared by the codecs we write ourselves: bounded little-endian reads from
// an input span, and writes to an output stream that turn a failed write into CodecError.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging::bytes {

// Callers check the offset against the span's size first; these only assemble the value.
inline std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::int32_t Le32Signed(const std::uint8_t* p) { return static_cast<std::int32_t>(Le32(p)); }

// True when [offset, offset + length) lies inside a buffer of `size` bytes (no overflow).
inline bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

inline void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}
inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// Writes all of `data` or throws CodecError with the system's reason (disk full, ...).
inline void WriteAll(std::FILE* out, const void* data, std::size_t size) {
    if (size != 0 && std::fwrite(data, 1, size, out) != size) {
        const int error = errno;
        throw CodecError(std::string("cannot write the file: ") + (error ? std::strerror(error) : "write failed"));
    }
}
inline void WriteAll(std::FILE* out, const std::vector<std::uint8_t>& data) { WriteAll(out, data.data(), data.size()); }

// Rec. 601 luminance, rounded, for 8-bit channels.
inline int Luminance(int red, int green, int blue) { return (299 * red + 587 * green + 114 * blue + 500) / 1000; }

}  // namespace tolvane::imaging::bytes
