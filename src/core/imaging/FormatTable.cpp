/*
 * Answers every per-extension question from two constexpr tables: kFormats holds the extensions
 * the filter lists, and kUnlisted holds names that are read but never offered. Lookups lower-case
 * the extension and scan kFormats before kUnlisted. A miss gives nullptr, which callers turn into
 * a Windows bitmap writer, no reader entry or no package. The read filter's masks and the MIME
 * list are built by walking kFormats in array order, so an entry's place in the array decides its
 * place in those lists. Captions sit in a separate array indexed by filter entry, and out-of-range
 * indices fall back to entry 0.
 */
#include "core/imaging/FormatTable.h"

#include <array>

#include "core/imaging/FileNames.h"

namespace tolvane::imaging {

namespace {

using R = ReaderKind;
using W = WriterKind;

// ImageMagick reads only the raster formats below, each by its own coder: an extension that
// ImageMagick maps to another format (.rgb and .rgba are raw samples there, .pal is YUV,
// .scr a Spectrum screen) or to a vector or script reader (.wmf) gets no reader at all.
// Icons, cursors and BLZ files are read as the bitmaps our writer makes of them.
constexpr std::array<FormatEntry, 64> kFormats{{
    {".bmp", R::Bmp, nullptr, W::Bmp, 1, 0, "Bitmap Images (*.bmp)", true, "image/bmp"},
    {".dib", R::Bmp, nullptr, W::Bmp, 1, 1, "Bitmap Images (*.dib)", false, "image/bmp"},
    {".rle", R::Bmp, nullptr, W::Bmp, 1, 2, "Bitmap Images (*.rle)", false, nullptr},
    {".jpg", R::Jpeg, nullptr, W::Jpeg, 2, 8, "Jpeg bitmap (*.jpg)", true, "image/jpeg"},
    {".jpeg", R::Jpeg, nullptr, W::Jpeg, 2, 9, "Jpeg bitmap (*.jpeg)", true, "image/jpeg"},
    {".jpe", R::Jpeg, nullptr, W::Jpeg, 2, 10, "Jpeg bitmap (*.jpe)", false, "image/jpeg"},
    // Read as JPEG 2000 when the bytes are, else as JPEG; always written as JPEG data, which
    // files stored under these names and their readers rely on.
    {".jp2", R::Jpeg, nullptr, W::Jpeg, 3, 11, "Jpeg2000 (*.jp2), JPEG data", false, "image/jp2"},
    {".j2k", R::Jpeg, nullptr, W::Jpeg, 4, 12, "Jpeg 2000 code stream (*.j2k), JPEG data", false,
     "image/x-jp2-codestream"},
    {".jpc", R::Jpeg, nullptr, W::Jpeg, 4, 13, "Jpeg 2000 code stream (*.jpc), JPEG data", false, nullptr},
    {".j2c", R::Jpeg, nullptr, W::Jpeg, 4, 14, "Jpeg 2000 code stream (*.j2c), JPEG data", false, nullptr},
    {".gif", R::Gif, nullptr, W::Gif, 5, 6, "Gif images (*.gif)", false, "image/gif"},
    {".png", R::Png, nullptr, W::Png, 6, 19, "Portable network graphics (*.png)", false, "image/png"},
    {".rla", R::Magick, "RLA", W::Bmp, 7, -1, nullptr, false, nullptr},
    {".rpf", R::Magick, "RLA", W::Bmp, 7, -1, nullptr, false, nullptr},
    {".pic", R::None, nullptr, W::Bmp, 8, -1, nullptr, false, nullptr},
    {".cel", R::None, nullptr, W::Bmp, 8, -1, nullptr, false, nullptr},
    {".blz", R::Bmp, nullptr, W::Bmp, 9, 3, "BLZ files (*.blz)", false, nullptr},
    {".cur", R::Ico, nullptr, W::Bmp, 10, 4, "Cursor files (*.cur)", false, "image/x-win-bitmap"},
    {".cut", R::Magick, "CUT", W::Bmp, 11, -1, nullptr, false, nullptr},
    {".pal", R::None, nullptr, W::Bmp, 11, -1, nullptr, false, nullptr},
    {".fax", R::Tiff, nullptr, W::Tiff, 12, 5, "Gif fax images (*.fax)", false, nullptr},
    {".ico", R::Ico, nullptr, W::Bmp, 13, 7, "Icon files (*.ico)", false, "image/vnd.microsoft.icon"},
    {".pcd", R::Magick, "PCD", W::Bmp, 14, -1, nullptr, false, "image/x-photo-cd"},
    {".tif", R::Tiff, nullptr, W::Tiff, 15, 15, "TIF/TIFF images (*.tif)", false, "image/tiff"},
    {".tiff", R::Tiff, nullptr, W::Tiff, 15, 16, "TIF/TIFF images (*.tiff)", false, "image/tiff"},
    {".g3n", R::Tiff, nullptr, W::Tiff, 15, 17, "TIF/TIFF images (*.g3n)", false, nullptr},
    {".g3f", R::Tiff, nullptr, W::Tiff, 15, 18, "TIF/TIFF images (*.g3f)", false, nullptr},
    {".psp", R::None, nullptr, W::Bmp, 16, -1, nullptr, false, nullptr},
    {".pdd", R::Magick, "PSD", W::Bmp, 17, -1, nullptr, false, nullptr},
    {".psd", R::Magick, "PSD", W::Bmp, 17, -1, nullptr, false, "image/vnd.adobe.photoshop"},
    {".pxm", R::Pnm, nullptr, W::Pnm, 18, -1, nullptr, false, nullptr},
    {".ppm", R::Pnm, nullptr, W::Pnm, 18, 22, "Portable pixmap (*.ppm)", false, "image/x-portable-pixmap"},
    {".pgm", R::Pnm, nullptr, W::Pnm, 18, 21, "Portable graymap (*.pgm)", false, "image/x-portable-graymap"},
    {".pbm", R::Pnm, nullptr, W::Pnm, 18, 20, "Portable bitmap (*.pbm)", false, "image/x-portable-bitmap"},
    {".bw", R::Magick, "SGI", W::Bmp, 19, -1, nullptr, false, nullptr},
    {".rgb", R::Magick, "SGI", W::Bmp, 19, -1, nullptr, false, nullptr},
    {".sgi", R::Magick, "SGI", W::Bmp, 19, -1, nullptr, false, "image/x-sgi"},
    {".rgba", R::Magick, "SGI", W::Bmp, 19, -1, nullptr, false, nullptr},
    {".targa", R::Tga, nullptr, W::Tga, 20, 23, "Targa bitmap (*.targa)", false, "image/x-tga"},
    {".icb", R::Tga, nullptr, W::Tga, 21, -1, nullptr, false, nullptr},
    {".tga", R::Tga, nullptr, W::Tga, 21, -1, nullptr, false, "image/x-tga"},
    {".vda", R::Tga, nullptr, W::Tga, 21, -1, nullptr, false, nullptr},
    {".vst", R::Tga, nullptr, W::Tga, 21, -1, nullptr, false, nullptr},
    {".win", R::Tga, nullptr, W::Tga, 21, -1, nullptr, false, nullptr},
    {".wmf", R::None, nullptr, W::Bmp, 22, -1, nullptr, false, nullptr},
    {".emf", R::None, nullptr, W::Bmp, 22, -1, nullptr, false, nullptr},
    {".scr", R::None, nullptr, W::Bmp, 23, -1, nullptr, false, nullptr},
    {".pcc", R::Pcx, nullptr, W::Pcx, 24, 24, "ZSoft PaintBrush images (*.pcc)", false, "image/vnd.zbrush.pcx"},
    {".pcx", R::Pcx, nullptr, W::Pcx, 24, 25, "ZSoft PaintBrush images (*.pcx)", false, "image/vnd.zbrush.pcx"},
    // The formats added later: their filter entries follow "All Files", their output entries
    // follow the custom entry and a separator (see OutputFormats.h).
    {".webp", R::Webp, nullptr, W::Webp, 26, 28, "WebP images (*.webp)", false, "image/webp"},
    {".avif", R::Avif, nullptr, W::Avif, 27, 29, "AVIF images (*.avif)", false, "image/avif"},
    {".heic", R::Heif, nullptr, W::Heif, 28, 30, "HEIC images (*.heic)", false, "image/heic"},
    {".heif", R::Heif, nullptr, W::Heif, 28, 31, "HEIF images (*.heif)", false, "image/heif"},
    {".jxl", R::Jxl, nullptr, W::Jxl, 29, 32, "JPEG XL images (*.jxl)", false, "image/jxl"},
    {".cr2", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-canon-cr2"},
    {".cr3", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-canon-cr3"},
    {".nef", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-nikon-nef"},
    {".arw", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-sony-arw"},
    {".orf", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-olympus-orf"},
    {".rw2", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-panasonic-rw2"},
    {".raf", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-fuji-raf"},
    {".dng", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-adobe-dng"},
    {".pef", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-pentax-pef"},
    {".srw", R::Raw, nullptr, W::Bmp, 30, -1, nullptr, false, "image/x-samsung-srw"},
}};

// Read by name only: kept for files named so by older versions, not offered by the filter.
constexpr std::array<FormatEntry, 2> kUnlisted{{
    {".icon", R::Ico, nullptr, W::Bmp, 0, -1, nullptr, false, nullptr},
    {".pix", R::Tga, nullptr, W::Tga, 0, -1, nullptr, false, nullptr},
}};

// Indexed by a FormatEntry's filterEntry: ".tif" has entry 15, whose caption is the TIF/TIFF line.
// The size is kReadFilterCount, so a caption added without raising that constant fails to compile.
constexpr std::array<const char*, kReadFilterCount> kFilterCaptions{{
    "All Support Files",
    "Bitmap files (*.bmp; *.dib; *.rle)",
    "Jpeg bitmap (*.jpg; *.jpeg; *.jpe)",
    "Jpeg2000 (*.jp2)",
    "Jpeg2000 code stream (*.j2k; *.jpc; *.j2c)",
    "GIF images (*.gif)",
    "Portable network graphics (*.png)",
    "Alias/Wavefront images (*.rla; *.rpf)",
    "Autodesk images (*.pic; *.cel)",
    "BLZ files (*.blz)",
    "Cursor files (*.cur)",
    "Dr. Halo images (*.cut; *.pal)",
    "GFI fax images (*.fax)",
    "Icon files (*.ico)",
    "Kodak Photo-CD images(*.pcd)",
    "TIF/TIFF images (*.tif;*.tiff;*.g3n; *.g3f)",
    "Paintshop pro images (*.psp)",
    "Photoshop images (*.pdd;*.psd)",
    "Portable pixmap, greyMap, bitMap (*.pxm;*.ppm;*.pgm;*.pbm)",
    "SGI images (*.bw; *.rgb; *.sgi; *.rgba)",
    "Targa bitmap (*.targa)",
    "Truevision images (*.icb; *.tga; *.vda; *.vst; *.win)",
    "Windows meta files (*.wmf; *.emf)",
    "Word 5.x screen capture images (*.scr)",
    "ZSoft PaintBrush images (*.pcc; *.pcx)",
    "All Files (*.*)",
    "WebP images (*.webp)",
    "AVIF images (*.avif)",
    "HEIC/HEIF images (*.heic; *.heif)",
    "JPEG XL images (*.jxl)",
    "Camera RAW images (*.cr2; *.cr3; *.nef; *.arw; *.orf; *.rw2; *.raf; *.dng; *.pef; *.srw)",
}};

}  // namespace

// Only kFormats is handed out, so code walking the table never meets the unlisted ".icon" and
// ".pix".
std::span<const FormatEntry> FormatTable() { return kFormats; }

// The argument must carry its dot: ".JPG" is lowered to ".jpg" and found, while "JPG" matches
// nothing and gives nullptr. No extension appears in both arrays, so scanning kFormats first only
// decides the search order. A found entry's address points into static storage and stays valid.
const FormatEntry* FormatOf(const QString& extension) {
    const QString lower = extension.toLower();
    for (const FormatEntry& entry : kFormats)
        if (lower == QLatin1String(entry.extension)) return &entry;
    for (const FormatEntry& entry : kUnlisted)
        if (lower == QLatin1String(entry.extension)) return &entry;
    return nullptr;
}

// An empty extension means the name part has no dot, as in "photos.v2/readme", and is answered
// with nullptr without a search.
const FormatEntry* FormatOfFile(const QString& fileName) {
    const QString extension = LowerExtensionOf(fileName);
    return extension.isEmpty() ? nullptr : FormatOf(extension);
}

// Any unknown or missing extension is written as a bitmap: "scan.xyz" gives WriterKind::Bmp.
// Entries without a reader, such as ".wmf", also carry Bmp.
WriterKind WriterForFile(const QString& fileName) {
    const FormatEntry* entry = FormatOfFile(fileName);
    return entry ? entry->writer : WriterKind::Bmp;
}

// These are the same four writers that ImageFiles.cpp hands metadata blocks; every other writer
// drops transparency.
bool WriterKeepsAlpha(WriterKind writer) {
    return writer == WriterKind::Webp || writer == WriterKind::Avif || writer == WriterKind::Heif ||
           writer == WriterKind::Jxl;
}

// A remembered but out-of-range index, such as -1 or 31, falls back to "All Support Files" rather
// than failing.
const char* ReadFilterCaption(int index) {
    if (index < 0 || index >= kReadFilterCount) index = kReadFilterAllSupported;
    return kFilterCaptions[static_cast<size_t>(index)];
}

// Index 25 answers only "*.*". Any other index yields lower-case masks in kFormats order, so index
// 19 gives "*.bw", "*.rgb", "*.sgi" and "*.rgba".
QStringList ReadFilterMasks(int index) {
    if (index < 0 || index >= kReadFilterCount) index = kReadFilterAllSupported;
    if (index == kReadFilterAllFiles) return {QStringLiteral("*.*")};
    QStringList masks;
    // Entries with filterEntry 0 are skipped. Index 0 takes every other entry, including those
    // without a reader, such as ".psp" and ".wmf".
    for (const FormatEntry& entry : kFormats)
        if (entry.filterEntry != 0 && (index == kReadFilterAllSupported || entry.filterEntry == index))
            masks << QLatin1Char('*') + QLatin1String(entry.extension);
    return masks;
}

// Entries without a reader or without a MIME type are skipped. The contains check keeps each type
// once at its first position, so the three JPEG extensions add "image/jpeg" a single time.
QStringList ReadableMimeTypes() {
    QStringList types;
    for (const FormatEntry& entry : kFormats)
        if (entry.reader != ReaderKind::None && entry.mimeType && !types.contains(QLatin1String(entry.mimeType)))
            types << QLatin1String(entry.mimeType);
    return types;
}

// In the table only ".bmp", ".jpg" and ".jpeg" are packable; because the extension is lower-cased
// first, "IMG.JPEG" counts too.
bool IsPackableName(const QString& fileName) {
    const FormatEntry* entry = FormatOfFile(fileName);
    return entry && entry->packable;
}

// The Jpeg reader narrows the packable names to ".jpg" and ".jpeg", leaving ".bmp" out.
bool IsPackableJpegName(const QString& fileName) {
    const FormatEntry* entry = FormatOfFile(fileName);
    return entry && entry->packable && entry->reader == ReaderKind::Jpeg;
}

}  // namespace tolvane::imaging
