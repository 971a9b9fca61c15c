#include "gui/app/FormatFilter.h"

#include <array>

namespace tolvane::gui {

namespace {

constexpr std::array<FormatFilterEntry, kFormatFilterCount> kEntries{{
    {"All Support Files",
     "*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jp2;*.j2k;*.jpc;*.j2c;*.gif;*.png;*.rla;*.rpf;*.pic;*.cel;*.blz;"
     "*.cur;*.cut;*.pal;*.fax;*.ico;*.pcd;*.tif;*.tiff;*.g3n;*.g3f;*.psp;*.pdd;*.psd;*.pxm;*.ppm;*.pgm;*.pbm;"
     "*.bw;*.rgb;*.sgi;*.rgba;*.targa;*.icb;*.tga;*.vda;*.vst;*.win;*.wmf;*.emf;*.scr;*.pcc;*.pcx"},
    {"Bitmap files (*.bmp; *.dib; *.rle)", "*.bmp;*.dib;*.rle"},
    {"Jpeg bitmap (*.jpg; *.jpeg; *.jpe)", "*.jpg;*.jpeg;*.jpe"},
    {"Jpeg2000 (*.jp2)", "*.jp2"},
    {"Jpeg2000 code stream (*.j2k; *.jpc; *.j2c)", "*.j2k;*.jpc;*.j2c"},
    {"GIF images (*.gif)", "*.gif"},
    {"Portable network Graphics (*.png)", "*.png"},
    {"Alias/Wavefront images (*.rla; *.rpf)", "*.rla;*.rpf"},
    {"Autodesk images (*.pic; *.cel)", "*.pic;*.cel"},
    {"BLZ files (*.blz)", "*.blz"},
    {"Cursor files (*.cur)", "*.cur"},
    {"Dr. Halo images (*.cut; *.pal)", "*.cut;*.pal"},
    {"GFI fax images (*.fax)", "*.fax"},
    {"Icon files (*.ico)", "*.ico"},
    {"Kodak Photo-CD images(*.pcd)", "*.pcd"},
    {"TIF/TIFF images (*.tif;*.tiff;*.g3n; *.g3f)", "*.tif;*.tiff;*.g3n;*.g3f"},
    {"Paintshop pro images (*.psp)", "*.psp"},
    {"Photoshop images (*.pdd;*.psd)", "*.pdd;*.psd"},
    {"Portable pixmap, greyMap, bitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "*.pxm;*.ppm;*.pgm;*.pbm"},
    {"SGI images (*.bw; *.rgb; *.sgi; *.rgba)", "*.bw;*.rgb;*.sgi;*.rgba"},
    {"Targa bitmap (*.targa)", "*.targa"},
    {"Truevision images (*.icb; *.tga; *.vda; *.vst; *.win)", "*.icb;*.tga;*.vda;*.vst;*.win"},
    {"Windows meta files (*.wmf; *.emf)", "*.wmf;*.emf"},
    {"Word 5.x screen capture images (*.scr)", "*.scr"},
    {"ZSoft PaniBrush images (*.pcc; *.pcx)", "*.pcc;*.pcx"},
    {"All Files (*.*)", "*.*"},
}};

}  // namespace

const FormatFilterEntry& FormatFilterAt(int index) {
    if (index < 0 || index >= kFormatFilterCount)
        index = kAllSupportFilesIndex;
    return kEntries[static_cast<size_t>(index)];
}

QStringList FormatFilterMasks(int index) {
    QStringList masks = QString::fromLatin1(FormatFilterAt(index).masks).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "*.*" means every file here, also those without a dot in their name.
    for (QString& mask : masks)
        if (mask == QLatin1String("*.*"))
            mask = QStringLiteral("*");
    return masks;
}

QStringList FormatFilterDialogFilters() {
    QStringList filters;
    for (int i = 0; i < kFormatFilterCount; ++i) {
        QString masks = QString::fromLatin1(kEntries[static_cast<size_t>(i)].masks);
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Captions that already show their masks keep only the caption's text before them.
        QString caption = QString::fromLatin1(kEntries[static_cast<size_t>(i)].caption);
        const int paren = caption.indexOf(QLatin1Char('('));
        if (paren > 0)
            caption = caption.left(paren).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(caption, masks);
    }
    return filters;
}

}  // namespace tolvane::gui
