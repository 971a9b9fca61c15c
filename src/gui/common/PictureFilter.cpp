/*
 * Turns a fixed table of picture descriptions and extensions into the filter strings of a file
 * dialog, in table order. One pass writes an entry for each row and gathers its pattern; the
 * combined entry is written last into a slot kept free at the front, since its patterns are known
 * only after the pass.
 */
#include "gui/common/PictureFilter.h"

namespace tolvane::gui {

namespace {

// One row per filter entry; the extension is stored without its dot, and "*." is added when the
// pattern is built.
struct PictureKind {
    const char* description;
    const char* extension;
};

// Rows that share an extension each keep their entry, and that extension's pattern appears in the
// combined entry once per row, so "*.bmp" is listed three times.
constexpr PictureKind kPictureKinds[] = {
    {"PCX-Format", "pcx"},
    {"GIF-Format", "gif"},
    {"DIB-Format", "dib"},
    {"BLZ-Format", "blz"},
    {"BMP-Format", "bmp"},
    {"Portable network graphic images", "png"},
    {"Paintshop Pro images", "psp"},
    {"Dr. Halo images", "cut"},
    {"Kodak Photo-CD images", "pcd"},
    {"Autodesk images", "pic"},
    {"Autodesk images", "cel"},
    {"Portable bitmap images", "pbm"},
    {"Portable gray map images", "pgm"},
    {"Portable pixel map images", "ppm"},
    {"Photoshop images", "pdd"},
    {"Photoshop images", "psd"},
    {"SGI black/white images", "bw"},
    {"SGI true color images", "rgb"},
    {"SGI true color images with alpha", "rgba"},
    {"SGI true color images", "sgi"},
    {"Alias/Wavefront images", "rla"},
    {"Alias/Wavefront images", "rpf"},
    {"Word 5.x screen capture images", "scr"},
    {"ZSoft Paintbrush images", "pcc"},
    {"ZSoft Paintbrush images", "pcx"},
    {"GFI fax images", "fax"},
    {"PC TIF images", "tif"},
    {"Macintosh TIFF images", "tiff"},
    {"Truevision images", "icb"},
    {"Truevision images", "tga"},
    {"Truevision images", "vda"},
    {"Truevision images", "vst"},
    {"Truevision images", "win"},
    {"Device independant Windows bitmaps", "dib"},
    {"Run length encoded Windows bitmaps", "rle"},
    {"JPEG images", "jpeg"},
    {"JPG images", "jpg"},
    {"Windows enhanced meta files", "emf"},
    {"Windows metafiles", "wmf"},
    {"Windows icons", "ico"},
    {"Windows bitmaps", "bmp"},
    {"GIF Image", "gif"},
    {"JPEG Image File", "jpg"},
    {"JPEG Image File", "jpeg"},
    {"Bitmaps", "bmp"},
    {"Icons", "ico"},
    {"Enhanced Metafiles", "emf"},
    {"Metafiles", "wmf"},
};

}  // namespace

QStringList PictureFilters() {
    QStringList patterns;
    // The empty string reserves position 0 for the combined entry.
    QStringList filters{QString()};
    for (const PictureKind& kind : kPictureKinds) {
        const QString pattern = QStringLiteral("*.") + QLatin1String(kind.extension);
        patterns << pattern;
        // The row {"Windows icons", "ico"} gives "Windows icons (*.ico)".
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(kind.description), pattern);
    }
    // Qt reads the patterns between the parentheses separated by blanks.
    filters[0] = QStringLiteral("All (%1)").arg(patterns.join(QLatin1Char(' ')));
    // 48 rows plus the combined entry give 49 strings.
    return filters;
}

}  // namespace tolvane::gui
