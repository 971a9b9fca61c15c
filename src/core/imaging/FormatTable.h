#pragma once
// Every file extension the program knows, described once: which reader takes it, which
// writer a file of that name is written with, where the window's read filter lists it and
// where it stands in the output format list. The reader dispatch, the output format list,
// the read filter, the package's BMP/JPEG rule and the thumbnail message rule are all
// derived from this table, so they cannot disagree.

#include <QString>
#include <QStringList>
#include <span>

namespace tolvane::imaging {

// Jpeg2000 is never a table entry's reader: a file named as JPEG whose bytes start with a
// JPEG 2000 signature is handed to it (see ReaderFor in ImageFiles.cpp).
enum class ReaderKind {
    None,
    Jpeg,
    Gif,
    Tiff,
    Bmp,
    Ico,
    Pcx,
    Png,
    Pnm,
    Tga,
    Magick,
    Webp,
    Avif,
    Heif,
    Jxl,
    Raw,
    Jpeg2000
};
enum class WriterKind { Bmp, Jpeg, Gif, Tiff, Pcx, Png, Pnm, Tga, Webp, Avif, Heif, Jxl };

struct FormatEntry {
    const char* extension;    // lower case, with its dot
    ReaderKind reader;        // None: listed by the filter, but no reader is trusted with it
    const char* magickCoder;  // ImageMagick's coder for ReaderKind::Magick, else nullptr
    WriterKind writer;
    int filterEntry;          // its entry in the read filter (1 .. kReadFilterCount - 2), 0 when unlisted
    int outputPosition;       // its index in the output format list, -1 when it is no output format
    const char* outputLabel;  // its line in the output format list, nullptr when none
    bool packable;            // packages store files of this extension
    const char* mimeType;     // the desktop's MIME type for files read so, nullptr when it has none
};

// The table, in the order in which the read filter's first entry lists extensions.
std::span<const FormatEntry> FormatTable();

// The entry of a lower- or mixed-case extension with its dot, or nullptr.
const FormatEntry* FormatOf(const QString& extension);
// The entry of a file name's extension, or nullptr.
const FormatEntry* FormatOfFile(const QString& fileName);

// The writer for a file name: its entry's, a Windows bitmap for every other extension.
WriterKind WriterForFile(const QString& fileName);

// True for the writers that store transparency when the picture has some: WebP, AVIF, HEIC and
// JPEG XL. The older formats' outputs are written without it, as they always were.
bool WriterKeepsAlpha(WriterKind writer);

// The read filter: entry 0 lists every extension the filter names, entries 1 .. 24 one
// format each, entry 25 every file; the formats added later follow it, one entry each, so
// that a remembered entry keeps its meaning.
inline constexpr int kReadFilterCount = 31;
inline constexpr int kReadFilterAllSupported = 0;
inline constexpr int kReadFilterAllFiles = 25;
const char* ReadFilterCaption(int index);  // entry 0's caption when out of range
// The entry's file masks ("*.bmp", "*.dib", ...), in table order; "*.*" for every file.
QStringList ReadFilterMasks(int index);

// The MIME types of the files the program reads, each once, in table order: what the
// desktop is told the program opens.
QStringList ReadableMimeTypes();

// True when packages store files named so (their BMP and JPEG extensions, any letter case).
bool IsPackableName(const QString& fileName);
// True for a packable JPEG name (whose failed thumbnail gets a message of its own).
bool IsPackableJpegName(const QString& fileName);

}  // namespace tolvane::imaging
