#pragma once
// The date and time stamp: one line of text drawn onto the image with a transparent
// background, its top-left corner at (x, y) or placed by an anchor, cut off at the image's
// edges. Needs a
// QGuiApplication (fonts); safe to call from several threads at once on distinct images.

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>

#include "core/imaging/ops/Anchor.h"
#include "core/settings/OperationParameters.h"

namespace tolvane::imaging::ops {

struct DateStampParams {
    QString date;        // drawn as written, but for the tokens of NameTokens.h (see StampParamsFor)
    QString time;        // the same
    QString fontFamily;  // empty or not installed: the application's default family
    int pointSize = settings::parameters::kStampSize.defaultInteger();  // at a fixed 96 pixels per inch
    // 0x00BBGGRR: 255 is red
    std::uint32_t colorRef = static_cast<std::uint32_t>(settings::parameters::kStampColor.defaultInteger());
    int x = settings::parameters::kStampX.defaultInteger();  // columns from the left edge to the text's left edge
    int y = settings::parameters::kStampY.defaultInteger();  // rows from the top edge to the text's top edge
    // Set: `date` and `time` are replaced, per image, by the date the photo was taken (EXIF
    // DateTimeOriginal, else the file's modification time), in the fields' own formats.
    bool usePhotoDate = false;
    // Custom: at (x, y), text starting right of or below the image showing nothing. Another
    // anchor places the text's cell (its advance by the font's height) at `margin` from the
    // edges it names.
    Anchor anchor = Anchor::Custom;
    Margin margin;
};

// The date text, five spaces, the time text.
QString StampText(const QString& date, const QString& time);

// The colour of a 0x00BBGGRR value (the top byte is ignored).
QColor ColorFromColorRef(std::uint32_t colorRef);
std::uint32_t ColorRefFromColor(const QColor& color);

// Points to pixels at 96 per inch, halves to even (12 points are 16 pixels); at least 1.
int PointsToPixels(int points);

// `family` when it is installed, else the application's default family.
QString ResolveFontFamily(const QString& family);

// Draws the stamp; an image that is neither 24-bit nor Format_ARGB32 is turned into 24-bit first. Throws
// tolvane::Error when no QGuiApplication exists, or when an anchored stamp's margin lies
// beyond the image.
QImage DrawDateStamp(QImage image, const DateStampParams& params);

}  // namespace tolvane::imaging::ops
