// The reader for the few raster formats without a codec of our own (Photoshop, SGI,
// Photo-CD, Alias/Wavefront, Dr. Halo): ImageMagick through Magick++, always told which
// coder to use, never left to guess from the content. A security policy set here, before
// the first read, allows only those coders: script, vector, text, URL and delegate coders
// (MSL, MVG, SVG, TEXT, LABEL, EPHEMERAL, URL, PS, PDF, ...) are refused whatever the
// system's policy file says. Only the first frame is read. Grey images become
// Format_Grayscale8, all others Format_BGR888. ImageMagick's own messages are collected as
// exceptions, never printed.

#include <Magick++.h>

#include <mutex>
#include <string>

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

// Coder rules are read in order and the last match wins: everything is refused, then the
// coders the format table names are allowed to read. No delegate program is ever run and
// no "@file" indirection is followed.
constexpr const char* kPolicy =
    "<policymap>"
    "<policy domain=\"coder\" rights=\"none\" pattern=\"*\"/>"
    "<policy domain=\"coder\" rights=\"read\" pattern=\"{CUT,PCD,PSD,RLA,SGI}\"/>"
    "<policy domain=\"delegate\" rights=\"none\" pattern=\"*\"/>"
    "<policy domain=\"path\" rights=\"none\" pattern=\"@*\"/>"
    "</policymap>";

// False when the policy could not be set: then nothing is read through ImageMagick.
bool InitializeOnce() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        ready = MagickCore::SetMagickSecurityPolicy(kPolicy, exception) == MagickCore::MagickTrue;
        MagickCore::DestroyExceptionInfo(exception);
        // Without handlers MagickCore prints warnings and errors itself.
        MagickCore::SetWarningHandler(nullptr);
        MagickCore::SetErrorHandler(nullptr);
        // Decoding bombs stop here; our own pixel limit is checked as well.
        constexpr MagickCore::MagickSizeType kMiB = 1024 * 1024;
        Magick::ResourceLimits::memory(1024 * kMiB);
        Magick::ResourceLimits::map(2048 * kMiB);
        Magick::ResourceLimits::disk(4096 * kMiB);
        Magick::ResourceLimits::area(MagickCore::MagickSizeType(1) << 30);
        Magick::ResourceLimits::width(1u << 20);
        Magick::ResourceLimits::height(1u << 20);
        // Files are decoded in parallel by our own threads.
        Magick::ResourceLimits::thread(1);
    });
    return ready;
}

void Configure(Magick::Image& image, const char* coder) {
    image.quiet(true);  // warnings are not thrown
    image.subImage(0);
    image.subRange(1);
    image.magick(coder);
}

bool IsGrey(Magick::Image& image) {
    switch (image.type()) {
        case MagickCore::BilevelType:
        case MagickCore::GrayscaleType:
        case MagickCore::GrayscaleMatteType:
            return true;
        default:
            return false;
    }
}

std::string Reason(const Magick::Exception& e) {
    // "tolvane-cli: no decode delegate for this image format `' @ error/blob.c/..." becomes
    // "no decode delegate for this image format": no program name, empty quotes or source
    // location.
    std::string what = e.what();
    if (const size_t at = what.find(" @ "); at != std::string::npos) what.erase(at);
    if (const size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    if (const size_t quotes = what.find(" `'"); quotes != std::string::npos) what.erase(quotes, 3);
    return "the image data is damaged or not what the name says (ImageMagick: " + what + ")";
}

}  // namespace

void DecodeMagick(Bytes data, const char* coder, QImage& target, const DecodeLimits& limits) {
    if (!coder || !InitializeOnce()) {
        target = QImage();
        throw CodecError("this kind of file cannot be read");
    }
    try {
        const Magick::Blob blob(data.data(), data.size());
        {
            // Size first: a header that claims a huge image stops here, before decoding.
            Magick::Image header;
            Configure(header, coder);
            header.ping(blob);
            CheckDimensions(std::int64_t(header.columns()), std::int64_t(header.rows()), limits);
        }
        Magick::Image image;
        Configure(image, coder);
        image.read(blob);
        const int width = static_cast<int>(image.columns());
        const int height = static_cast<int>(image.rows());
        CheckDimensions(width, height, limits);
        const bool grey = IsGrey(image);
        PrepareImage(target, width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_BGR888, limits);
        const char* map = grey ? "R" : "BGR";
        for (int y = 0; y < height; ++y)
            image.write(0, y, std::size_t(width), 1, map, Magick::CharPixel, target.scanLine(y));
    } catch (const Magick::Exception& e) {
        target = QImage();
        throw CodecError(Reason(e));
    } catch (const CodecError&) {
        target = QImage();
        throw;
    }
}

}  // namespace tolvane::imaging
