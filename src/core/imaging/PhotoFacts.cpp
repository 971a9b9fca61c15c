/*
 * Gathers a photo's capture time, camera, lens and orientation from a single EXIF read. When
 * DateTimeOriginal is missing, the time falls back to the file's modification time.
 */
#include "core/imaging/PhotoFacts.h"

#include "core/common/FileSystem.h"
#include "core/imaging/ExifReading.h"

namespace tolvane::imaging {

PhotoFacts ReadPhotoFacts(const QString& fileName) {
    const Exiv2::ExifData exif = ReadExifOfFile(fileName);
    PhotoFacts facts;
    facts.taken = ExifDateTime(exif, "Exif.Photo.DateTimeOriginal");
    facts.takenFromExif = facts.taken.isValid();
    if (!facts.takenFromExif) facts.taken = LastModified(fileName);
    facts.cameraMake = ExifText(exif, "Exif.Image.Make");
    facts.cameraModel = ExifText(exif, "Exif.Image.Model");
    facts.lens = ExifText(exif, "Exif.Photo.LensModel");
    const long orientation = ExifNumber(exif, "Exif.Image.Orientation", 0);
    // Any value outside 1..8, including the default 0 for a missing tag, becomes 0.
    facts.orientation = orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 0;
    return facts;
}

}  // namespace tolvane::imaging
