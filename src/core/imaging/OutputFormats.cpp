#include "core/imaging/OutputFormats.h"

#include "core/imaging/FileNames.h"

#include <array>

namespace tolvane::imaging {

namespace {

constexpr std::array<OutputFormat, 27> kTable{{
    {"Bitmap Images (*.bmp)", ".bmp"},
    {"Bitmap Images (*.dib)", ".dib"},
    {"Bitmap Images (*.rle)", ".rle"},
    {"BLZ files (*.blz)", ".blz"},
    {"Cursor files (*.cur)", ".cur"},
    {"Gif fax images (*.fax)", ".fax"},
    {"Gif images (*.gif)", ".gif"},
    {"Icon files (*.ico)", ".ico"},
    {"Jpeg bitmap (*.jpg)", ".jpg"},
    {"Jpeg bitmap (*.jpeg)", ".jpeg"},
    {"Jpeg bitmap (*.jpe)", ".jpe"},
    {"Jpeg2000 (*.jp2)", ".jp2"},
    {"Jpeg 2000 code stream (*.j2k)", ".j2k"},
    {"Jpeg 2000 code stream (*.jpc)", ".jpc"},
    {"Jpeg 2000 code stream (*.j2c)", ".j2c"},
    {"TIF/TIFF images (*.tif)", ".tif"},
    {"TIF/TIFF images (*.tiff)", ".tiff"},
    {"TIF/TIFF images (*.g3n)", ".g3n"},
    {"TIF/TIFF images (*.g3f)", ".g3f"},
    {"Portable network graphics (*.png)", ".png"},
    {"Portable bitmap (*.pbm)", ".pbm"},
    {"Portable graymap (*.pgm)", ".pgm"},
    {"Portable pixmap (*.ppm)", ".ppm"},
    {"Targa bitmap (*.targa)", ".targa"},
    {"ZSoft PaintBrush images (*.pcc)", ".pcc"},
    {"ZSoft PaintBrush images (*.pcx)", ".pcx"},
    {"All files (custom extension)", ""},
}};

}  // namespace

std::span<const OutputFormat> OutputFormatTable() { return kTable; }

QString OutputExtensionAt(int index) {
    if (index < 0 || index >= kOutputFormatCount)
        return QString();
    return QString::fromLatin1(kTable[index].extension);
}

int OutputFormatIndexOf(const QString& extension) {
    if (extension.isEmpty())
        return -1;
    const QString lower = extension.toLower();
    for (int i = 0; i < kOutputFormatCount; ++i)
        if (lower == QLatin1String(kTable[i].extension))
            return i;
    return -1;
}

bool IsAvailableOutputFormat(const QString& fileName) {
    return OutputFormatIndexOf(LowerExtensionOf(fileName)) >= 0;
}

}  // namespace tolvane::imaging
