#include "core/imaging/Orientation.h"

#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Rotate.h"

// Exiv2 0.27 still hands out std::auto_ptr, which C++17 deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <mutex>

namespace tolvane::imaging {

namespace {

// Exiv2's XMP toolkit must be set up once before threads use it, and its warnings about
// odd maker notes are no concern of a batch run's user.
void PrepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

}  // namespace

int ReadJpegOrientation(Bytes data) {
    // A JPEG's metadata sits in its APP segments, before any image data: without the SOI
    // marker there is nothing to look for, and Exiv2 need not guess the format.
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return 1;
    PrepareExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(data.data()),
                                               static_cast<long>(data.size()));
        if (image.get() == nullptr) return 1;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (tag == exif.end() || tag->count() < 1) return 1;
        const long value = tag->toLong();
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    } catch (const std::exception&) {
        return 1;  // damaged metadata: the pixels are shown as stored
    }
}

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

QImage TurnUpright(const QImage& image, int orientation) {
    using ops::MirrorDirection;
    // RotateImage takes anticlockwise degrees; -90 is a quarter turn clockwise.
    switch (orientation) {
        case 2:
            return ops::MirrorImage(image, MirrorDirection::Horizontal);
        case 3:
            return ops::RotateImage(image, 180);
        case 4:
            return ops::MirrorImage(image, MirrorDirection::Vertical);
        case 5:
            return ops::MirrorImage(ops::RotateImage(image, -90), MirrorDirection::Horizontal);  // transpose
        case 6:
            return ops::RotateImage(image, -90);
        case 7:
            return ops::MirrorImage(ops::RotateImage(image, -90), MirrorDirection::Vertical);  // transverse
        case 8:
            return ops::RotateImage(image, 90);
        default:
            return image;
    }
}

}  // namespace tolvane::imaging
