/*
 * Reads the EXIF orientation tag and turns pixels upright by it. Any value outside 1..8 is treated
 * as 1. TurnUpright makes the diagonal cases 5 and 7 by a clockwise quarter turn followed by a
 * mirror.
 */
#include "core/imaging/Orientation.h"

#include "core/imaging/ExifReading.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Rotate.h"

namespace tolvane::imaging {

int ReadOrientation(Bytes data) {
    const long value = ExifNumber(ReadExif(data), "Exif.Image.Orientation", 1);
    // ExifNumber's default of 1 covers a missing tag; the range check covers a stored 0 or 9.
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

int ReadJpegOrientation(Bytes data) {
    // Only data that begins with the JPEG start marker FF D8 is read.
    return data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8 ? ReadOrientation(data) : 1;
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
            // The mirror must come after the turn; in the other order this gives orientation 7's
            // transverse instead.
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
