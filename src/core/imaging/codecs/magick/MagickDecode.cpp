// The fallback reader for every extension without a codec of its own: ImageMagick through
// Magick++ (Photoshop, SGI, Photo-CD, metafiles, and whatever else it knows). Only the
// first frame is read. Grey images become Format_Grayscale8, all others Format_BGR888.
// ImageMagick's own messages are collected as exceptions, never printed.

#include "core/imaging/codecs/Codecs.h"

#include <Magick++.h>

#include <mutex>
#include <string>

namespace tolvane::imaging {

namespace {

void InitializeOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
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
}

// ImageMagick's format name for `extension`, or empty when it has none: then it detects
// the format from the content.
std::string FormatHint(const QString& extension) {
    if (extension.isEmpty())
        return {};
    const std::string name = extension.toUpper().toStdString();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const MagickCore::MagickInfo* info = MagickCore::GetMagickInfo(name.c_str(), exception);
    MagickCore::DestroyExceptionInfo(exception);
    return info && MagickCore::GetImageDecoder(info) ? name : std::string();
}

void Configure(Magick::Image& image, const std::string& hint) {
    image.quiet(true);  // warnings are not thrown
    image.subImage(0);
    image.subRange(1);
    if (!hint.empty())
        image.magick(hint);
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
    if (const size_t at = what.find(" @ "); at != std::string::npos)
        what.erase(at);
    if (const size_t colon = what.find(": "); colon != std::string::npos)
        what.erase(0, colon + 2);
    if (const size_t quotes = what.find(" `'"); quotes != std::string::npos)
        what.erase(quotes, 3);
    return "this file's format cannot be read (" + what + ")";
}

}  // namespace

void DecodeMagick(Bytes data, const QString& extension, QImage& target, const DecodeLimits& limits) {
    InitializeOnce();
    const std::string hint = FormatHint(extension);
    try {
        const Magick::Blob blob(data.data(), data.size());
        {
            // Size first: a header that claims a huge image stops here, before decoding.
            Magick::Image header;
            Configure(header, hint);
            header.ping(blob);
            CheckDimensions(std::int64_t(header.columns()), std::int64_t(header.rows()), limits);
        }
        Magick::Image image;
        Configure(image, hint);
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
