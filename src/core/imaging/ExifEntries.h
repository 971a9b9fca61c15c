#pragma once
// Which EXIF entries of a source are fit to be written into another file. A damaged or
// hostile source may carry entries of a type no TIFF reader knows, or with a count their
// tag never has; written into a TIFF's own directory they make strict readers refuse the
// whole file.

#include "core/imaging/ExifReading.h"

namespace tolvane::imaging {

// True when the entry has a TIFF type, at least one value, a size that matches its count,
// and (for a tag Exiv2 knows) the kind of value and the number of values its tag has.
bool IsWellFormedEntry(const Exiv2::Exifdatum& entry);

// Removes every entry that is not well formed.
void DropMalformedEntries(Exiv2::ExifData& exif);

}  // namespace tolvane::imaging
