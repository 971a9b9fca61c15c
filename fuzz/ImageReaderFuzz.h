#pragma once
// What every image-reader fuzz target does with its input: decode it, probe its header, and
// write whatever image came out again with our writers (into memory). Each step must end in
// a result or a CodecError, never in a crash, a hang or a read outside the buffer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::fuzz {

using imaging::Bytes;
using imaging::CodecError;
using imaging::DecodeLimits;

// Small enough that each run stays fast; the size checks are exercised all the same.
inline DecodeLimits FuzzLimits() {
    DecodeLimits limits;
    limits.maxPixels = std::int64_t(1) << 22;
    return limits;
}

// Runs one step, accepting the failures a hostile input is allowed to cause.
inline void Attempt(const std::function<void()>& step) {
    try {
        step();
    } catch (const CodecError&) {
    } catch (const std::bad_alloc&) {
    }
}

// Decodes `bytes`, once as a plain read and once keeping transparency (the readers of formats
// with alpha take another path then); returns the image of the second read, else of the first
// (null when the input was refused both times).
inline QImage FuzzDecode(Bytes bytes, void (*decode)(Bytes, QImage&, const DecodeLimits&)) {
    QImage image;
    Attempt([&] { decode(bytes, image, FuzzLimits()); });
    QImage keptAlpha;
    DecodeLimits keeping = FuzzLimits();
    keeping.keepAlpha = true;
    Attempt([&] { decode(bytes, keptAlpha, keeping); });
    return keptAlpha.isNull() ? image : keptAlpha;
}

inline void FuzzProbe(Bytes bytes, imaging::ImageInfo (*probe)(Bytes)) {
    Attempt([&] { probe(bytes); });
}

// Hands `encode` a memory stream to write a decoded image into.
inline void FuzzReencode(const QImage& image, const std::function<void(std::FILE*)>& encode) {
    if (image.isNull()) return;
    char* buffer = nullptr;
    std::size_t length = 0;
    if (std::FILE* out = open_memstream(&buffer, &length)) {
        Attempt([&] { encode(out); });
        std::fclose(out);
    }
    std::free(buffer);
}

}  // namespace tolvane::fuzz
