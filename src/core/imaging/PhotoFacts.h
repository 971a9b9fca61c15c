#pragma once
// What a photo's EXIF says about it, for names, stamps and the command line's info: when it
// was taken, with which camera and lens, which way up. Read without decoding the image.

#include <QDateTime>
#include <QString>

namespace tolvane::imaging {

struct PhotoFacts {
    QDateTime taken;  // EXIF DateTimeOriginal, else the file's modification time
    bool takenFromExif = false;
    QString cameraMake;   // Exif.Image.Make, may be empty
    QString cameraModel;  // Exif.Image.Model, may be empty
    QString lens;         // Exif.Photo.LensModel, may be empty
    int orientation = 0;  // EXIF orientation 1..8; 0 when the file has none
};

// The facts of `fileName`; every field empty (taken invalid) for a file that cannot be found.
PhotoFacts ReadPhotoFacts(const QString& fileName);

}  // namespace tolvane::imaging
