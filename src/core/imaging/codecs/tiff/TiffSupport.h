#pragma once
// What the TIFF reader, writer and probe share: opening libtiff on memory or on a stream
// with errors collected per handle (never printed), and the rule that decides which
// working format a TIFF page becomes.

#include <tiffio.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging::tiff {

// Collects libtiff's error messages for one handle; warnings are dropped.
struct Messages {
    std::string firstError;
    bool keepWarnings = false;
    std::vector<std::string> warnings;
};

// Owns a libtiff handle; closing never closes the caller's memory or stream.
class Handle {
public:
    Handle() = default;
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    TIFF* get() const { return tiff_; }
    // The collected error, or `fallback` when libtiff gave none.
    std::string Reason(const char* fallback) const;

    // Opens `data` for reading (the span must outlive the handle). `keepWarnings`: libtiff's
    // warnings are collected too (warnings()), for a strict reading.
    void OpenMemory(Bytes data, bool keepWarnings = false);
    const std::vector<std::string>& warnings() const { return messages_.warnings; }
    const std::string& firstError() const { return messages_.firstError; }
    // True once libtiff asked for bytes beyond the end of the data it was given: for a head
    // of a file, a sign that more of the file is needed.
    bool ranPastEnd() const { return ranPastEnd_; }
    // Opens `out` (positioned at its start) for writing a new file.
    void OpenStream(std::FILE* out);
    // Flushes and closes; throws CodecError when libtiff reports an error.
    void Close();

private:
    TIFF* tiff_ = nullptr;
    Messages messages_;
    // Reading from memory.
    Bytes data_;
    std::uint64_t position_ = 0;
    bool ranPastEnd_ = false;
    std::FILE* out_ = nullptr;

    friend struct Io;
};

// Which working format a page becomes (Format_Invalid: through the RGBA fallback, which
// gives Format_BGR888).
struct PageLayout {
    std::uint16_t photometric = 0;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t planarConfig = PLANARCONFIG_CONTIG;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t compression = COMPRESSION_NONE;
};
// The layout of the current directory, with libtiff's defaults for what it leaves out.
PageLayout ReadLayout(TIFF* t);
QImage::Format NativeFormatFor(const PageLayout& page);
int BitsPerPixelFor(const PageLayout& page);

}  // namespace tolvane::imaging::tiff
