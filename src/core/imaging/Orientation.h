#pragma once
// The EXIF orientation of a photo: which way up its stored pixels are meant to be shown.
// Cameras store the sensor's rows as they came and record the turn in the tag; a program
// that ignores it shows portrait photos lying on their side.

#include <QImage>
#include <QSize>

#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging {

// The EXIF orientation (1..8) recorded in a JPEG's, PNG's (eXIf) or TIFF's bytes; 1 (as
// stored) when there is none, it is out of range, the file is of another kind or the
// metadata cannot be read. A file cut short after its headers is read as far as the
// metadata goes.
int ReadOrientation(Bytes data);
// The same for bytes that must be a JPEG's: 1 for any other kind.
int ReadJpegOrientation(Bytes data);

// True for the orientations that swap width and height (5..8).
bool SwapsSides(int orientation);

// The image turned and mirrored so that a photo stored with `orientation` stands upright.
// Exact pixel permutations for every working format; `image` itself for 1 or a value out
// of range.
QImage TurnUpright(const QImage& image, int orientation);

}  // namespace tolvane::imaging
