// A TIFF's directories read as the strictest common readers read them: what libtiff only
// warns about and passes by (an entry of an unknown type, a count its tag never has), they
// refuse the file for.

#include <string>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/tiff/TiffSupport.h"

namespace tolvane::imaging {

namespace {

// Tags libtiff has no description of are allowed (private tags are common); any other
// warning means an entry had to be ignored or mended.
bool IsComplaint(const std::string& warning) { return warning.find("Unknown field with tag") == std::string::npos; }

}  // namespace

void CheckTiffDirectories(Bytes data) {
    tiff::Handle h;
    h.OpenMemory(data, true);
    TIFF* t = h.get();
    toff_t exif = 0, gps = 0;
    const bool hasExif = TIFFGetField(t, TIFFTAG_EXIFIFD, &exif) != 0;
    const bool hasGps = TIFFGetField(t, TIFFTAG_GPSIFD, &gps) != 0;
    if (hasExif && !TIFFReadEXIFDirectory(t, exif)) throw CodecError(h.Reason("the EXIF directory cannot be read"));
    if (hasGps && !TIFFReadGPSDirectory(t, gps)) throw CodecError(h.Reason("the GPS directory cannot be read"));
    if (!h.firstError().empty()) throw CodecError("a directory is damaged (libtiff: " + h.firstError() + ")");
    for (const std::string& warning : h.warnings())
        if (IsComplaint(warning)) throw CodecError("a directory entry is damaged (libtiff: " + warning + ")");
}

}  // namespace tolvane::imaging
