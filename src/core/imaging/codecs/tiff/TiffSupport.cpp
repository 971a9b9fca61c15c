/*
 * Gives libtiff its input and output through callbacks on a Handle. The static functions in Io
 * take the thandle_t that libtiff hands back, which is the Handle itself, and either move within
 * its in-memory span or pass through to its FILE stream. Each open builds a short-lived options
 * object whose error and warning handlers write into that handle's Messages, so Reason can append
 * libtiff's first error to a sentence of our own. ReadLayout reads a directory's sample tags,
 * NativeFormatFor maps that layout to a working QImage format, and BitsPerPixelFor turns the
 * format into the depth a probe reports.
 */
#include "core/imaging/codecs/tiff/TiffSupport.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace tolvane::imaging::tiff {

// A friend of Handle, so these callbacks can reach its private position, data and stream. Every
// callback casts the client handle back to the Handle that was passed to TIFFClientOpenExt.
struct Io {
    static Handle& Of(thandle_t handle) { return *static_cast<Handle*>(handle); }

    // Copies at most what remains from position_ and advances by that count, so a request that
    // runs past the end gets a short count. For example, with 100 bytes, position 90 and 16 asked,
    // it copies 10. Any positive request that cannot be met in full also sets ranPastEnd_, which
    // ProbeTiff reads to ask for more of the file instead of failing.
    static tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size) {
        Handle& h = Of(handle);
        if (size > 0 && (h.position_ >= h.data_.size() || std::uint64_t(size) > h.data_.size() - h.position_))
            h.ranPastEnd_ = true;
        // The overrun flag is set before this early return, so a read at a position already past
        // the end still marks it.
        if (size <= 0 || h.position_ >= h.data_.size()) return 0;
        const std::uint64_t count =
            std::min<std::uint64_t>(static_cast<std::uint64_t>(size), h.data_.size() - h.position_);
        std::memcpy(buffer, h.data_.data() + h.position_, count);
        h.position_ += count;
        return static_cast<tmsize_t>(count);
    }
    // Memory handles are opened with mode "r", so a write reports nothing written.
    static tmsize_t WriteNothing(thandle_t, void*, tmsize_t) { return 0; }
    // SEEK_SET counts from 0, SEEK_CUR from the current position and SEEK_END from the size. Any
    // other whence value leaves base at 0 and so acts as SEEK_SET.
    static toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
        Handle& h = Of(handle);
        std::uint64_t base = 0;
        if (whence == SEEK_CUR)
            base = h.position_;
        else if (whence == SEEK_END)
            base = h.data_.size();
        // Positions past the end are allowed (reads there return nothing); wrap-around is not.
        if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
        h.position_ = base + offset;
        return h.position_;
    }
    static toff_t SizeOfMemory(thandle_t handle) { return Of(handle).data_.size(); }
    // The whole input is already in memory: let libtiff read strips straight from it.
    static int MapMemory(thandle_t handle, void** base, toff_t* size) {
        // Nothing is copied: libtiff gets the caller's own span, which is why the span must
        // outlive the handle and why UnmapMemory has nothing to release.
        Handle& h = Of(handle);
        *base = const_cast<std::uint8_t*>(h.data_.data());
        *size = h.data_.size();
        return 1;
    }
    static void UnmapMemory(thandle_t, void*, toff_t) {}
    // Closing never touches the caller's memory or stream; only libtiff's own state ends.
    static int CloseNothing(thandle_t) { return 0; }

    // Reads go to the same FILE as writes, because libtiff may read back through the stream it
    // writes to.
    static tmsize_t ReadStream(thandle_t handle, void* buffer, tmsize_t size) {
        return static_cast<tmsize_t>(std::fread(buffer, 1, static_cast<size_t>(size), Of(handle).out_));
    }
    static tmsize_t WriteStream(thandle_t handle, void* buffer, tmsize_t size) {
        return static_cast<tmsize_t>(std::fwrite(buffer, 1, static_cast<size_t>(size), Of(handle).out_));
    }
    // Offsets above INT64_MAX are refused before the conversion to off_t. Such an offset, or a
    // failed fseeko, returns (toff_t)-1, which is libtiff's error value. On success the new
    // position comes from ftello.
    static toff_t SeekStream(thandle_t handle, toff_t offset, int whence) {
        std::FILE* out = Of(handle).out_;
        if (offset > static_cast<toff_t>(INT64_MAX) || fseeko(out, static_cast<off_t>(offset), whence) != 0)
            return static_cast<toff_t>(-1);
        return static_cast<toff_t>(ftello(out));
    }
    // Finds the size by seeking to the end and then back to where it was, so the stream's position
    // after the call is the same as before it.
    static toff_t SizeOfStream(thandle_t handle) {
        std::FILE* out = Of(handle).out_;
        const off_t here = ftello(out);
        fseeko(out, 0, SEEK_END);
        const off_t end = ftello(out);
        fseeko(out, here, SEEK_SET);
        return static_cast<toff_t>(end);
    }
    // A stream is never memory-mapped. Returning 0 makes libtiff use the read and seek callbacks
    // instead.
    static int NoMap(thandle_t, void**, toff_t*) { return 0; }

    // Only the first error is kept, prefixed with its module when libtiff names one. vsnprintf
    // cuts a longer text to 511 characters. Returning 1 also applies to the errors that are
    // ignored.
    static int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
        auto* messages = static_cast<Messages*>(user);
        if (messages->firstError.empty()) {
            char text[512];
            std::vsnprintf(text, sizeof text, format, args);
            messages->firstError = module && *module ? std::string(module) + ": " + text : std::string(text);
        }
        return 1;  // handled: libtiff's global handler (stderr) is not called
    }
    // Warnings are kept only when OpenMemory asked for them, and at most 16 of them, each cut to
    // 511 characters. Warnings past that are dropped but still reported to libtiff as handled.
    static int OnWarning(TIFF*, void* user, const char* module, const char* format, va_list args) {
        auto* messages = static_cast<Messages*>(user);
        if (messages->keepWarnings && messages->warnings.size() < 16) {
            char text[512];
            std::vsnprintf(text, sizeof text, format, args);
            messages->warnings.push_back(module && *module ? std::string(module) + ": " + text : std::string(text));
        }
        return 1;
    }
};

namespace {

// Per-handle handlers so that messages neither reach stderr nor mix between threads.
class Options {
public:
    // The handlers get a pointer to the Handle's Messages. The Handle also owns the TIFF, so that
    // pointer stays valid for as long as the handlers can be called.
    explicit Options(Messages& messages) : options_(TIFFOpenOptionsAlloc()) {
        if (!options_) throw CodecError("out of memory");
        TIFFOpenOptionsSetErrorHandlerExtR(options_, Io::OnError, &messages);
        TIFFOpenOptionsSetWarningHandlerExtR(options_, Io::OnWarning, &messages);
    }
    ~Options() { TIFFOpenOptionsFree(options_); }
    TIFFOpenOptions* get() const { return options_; }

private:
    TIFFOpenOptions* options_;
};

}  // namespace

// Closes with no check of the result; only Close reports a failed write.
Handle::~Handle() {
    if (tiff_) TIFFClose(tiff_);
}

std::string Handle::Reason(const char* fallback) const {
    // Our sentence first, libtiff's own words after it for whoever wants the detail.
    if (messages_.firstError.empty()) return fallback;
    return std::string(fallback) + " (libtiff: " + messages_.firstError + ")";
}

// The read state is set before the open, because TIFFClientOpenExt already reads the header and
// the first directory through ReadMemory. A null result becomes a CodecError that carries
// libtiff's first error.
void Handle::OpenMemory(Bytes data, bool keepWarnings) {
    messages_.keepWarnings = keepWarnings;
    data_ = data;
    position_ = 0;
    Options options(messages_);
    tiff_ = TIFFClientOpenExt("tiff", "r", this, Io::ReadMemory, Io::WriteNothing, Io::SeekMemory, Io::CloseNothing,
                              Io::SizeOfMemory, Io::MapMemory, Io::UnmapMemory, options.get());
    if (!tiff_) throw CodecError(Reason("not a readable TIFF file"));
}

// Opens a new file with mode "w". The caller keeps ownership of `out`, and nothing here closes it.
void Handle::OpenStream(std::FILE* out) {
    out_ = out;
    Options options(messages_);
    tiff_ = TIFFClientOpenExt("tiff", "w", this, Io::ReadStream, Io::WriteStream, Io::SeekStream, Io::CloseNothing,
                              Io::SizeOfStream, Io::NoMap, Io::UnmapMemory, options.get());
    if (!tiff_) throw CodecError(Reason("cannot start the TIFF file"));
}

// Flushes before closing, so a failed write shows either as a zero from TIFFFlush or as an error
// collected along the way. tiff_ is cleared before any throw, so a second call or the destructor
// does nothing more.
void Handle::Close() {
    if (!tiff_) return;
    const int flushed = TIFFFlush(tiff_);
    TIFFClose(tiff_);
    tiff_ = nullptr;
    if (!flushed || !messages_.firstError.empty()) throw CodecError(Reason("writing the TIFF file failed"));
}

// Every tag except photometric falls back to libtiff's default when it is absent. With no
// photometric tag, three or more samples are taken as RGB and fewer as min-is-black: a 4-sample
// page gives RGB, a 2-sample page gives grey.
PageLayout ReadLayout(TIFF* t) {
    PageLayout page;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &page.samplesPerPixel);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &page.planarConfig);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &page.sampleFormat);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &page.compression);
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &page.photometric))
        page.photometric = page.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    return page;
}

// Only unsigned integer samples, either interleaved or with a single sample per pixel, can get a
// native format. Anything else gives Format_Invalid, which sends the page through the RGBA
// fallback.
QImage::Format NativeFormatFor(const PageLayout& page) {
    if (page.sampleFormat != SAMPLEFORMAT_UINT) return QImage::Format_Invalid;
    if (page.planarConfig == PLANARCONFIG_SEPARATE && page.samplesPerPixel > 1) return QImage::Format_Invalid;
    const int bits = page.bitsPerSample;
    switch (page.photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
            if (bits == 1 && page.samplesPerPixel == 1) return QImage::Format_Mono;
            // Grey at 2 or 4 bits widens to 8 bits. 1 bit becomes Mono only with a single sample,
            // so a 1-bit page with more samples gets no native format.
            if (bits == 2 || bits == 4 || bits == 8) return QImage::Format_Grayscale8;
            if (bits == 16) return QImage::Format_Grayscale16;
            return QImage::Format_Invalid;
        case PHOTOMETRIC_PALETTE:
            // Palette indices of 1, 2, 4 or 8 bits are accepted, because the bit test keeps only
            // powers of two: 4 & 3 is 0, but 6 & 5 is 4.
            return bits >= 1 && bits <= 8 && (bits & (bits - 1)) == 0 ? QImage::Format_Indexed8
                                                                      : QImage::Format_Invalid;
        case PHOTOMETRIC_RGB:
            // 8- or 16-bit RGB with at least three samples, extra samples included, becomes 24-bit
            // rows in blue-first order.
            return (bits == 8 || bits == 16) && page.samplesPerPixel >= 3 ? QImage::Format_BGR888
                                                                          : QImage::Format_Invalid;
        case PHOTOMETRIC_YCBCR:
            // libtiff's JPEG codec converts these to RGB itself.
            return page.compression == COMPRESSION_JPEG && bits == 8 ? QImage::Format_BGR888 : QImage::Format_Invalid;
        default:
            return QImage::Format_Invalid;
    }
}

// The depth a probe reports: 1 for Mono, 8 for grey and palette, 16 for 16-bit grey, and 24 for
// every other case. That includes the Format_Invalid pages, since the fallback gives BGR888.
int BitsPerPixelFor(const PageLayout& page) {
    switch (NativeFormatFor(page)) {
        case QImage::Format_Mono:
            return 1;
        case QImage::Format_Grayscale8:
        case QImage::Format_Indexed8:
            return 8;
        case QImage::Format_Grayscale16:
            return 16;
        default:
            return 24;
    }
}

}  // namespace tolvane::imaging::tiff
