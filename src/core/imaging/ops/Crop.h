#pragma once
// Cropping: a rectangle in pixels, or the largest part of a given aspect ratio, or a part of
// a given size, placed by an anchor, or the picture inside its uniform border (trim). The
// part is cut no larger than the picture; a rectangle that misses the picture altogether
// fails instead of writing it unchanged.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "core/imaging/ops/Anchor.h"

namespace tolvane::imaging::ops {

enum class CropMode { Rectangle, Ratio, Size, Trim };

// An aspect ratio such as 3:2, both parts at least 1.
struct AspectRatio {
    int across = 3;
    int down = 2;
    friend bool operator==(const AspectRatio&, const AspectRatio&) = default;
};
// "3:2" (or "3x2", "16/9"); nullopt for anything else or a part below 1.
std::optional<AspectRatio> ParseAspectRatio(const QString& text);
QString AspectRatioText(const AspectRatio& ratio);

struct CropParams {
    CropMode mode = CropMode::Ratio;
    int x = 0;                       // Rectangle: the left edge
    int y = 0;                       // Rectangle: the top edge
    int width = 1600;                // Rectangle and Size
    int height = 1200;               // Rectangle and Size
    AspectRatio ratio;               // Ratio
    Anchor anchor = Anchor::Center;  // Ratio and Size; Custom counts as Center
    int tolerance = 10;              // Trim: 0 to 255 per channel (see TrimRect)
};

// Whether the part follows from the picture's size alone (every mode but Trim, which looks
// at the pixels): such a crop of a JPEG can be done on its compressed blocks.
bool CutsByPosition(const CropParams& params);

// Why no picture can be cropped with `params` (a size below 1 pixel, a negative corner),
// fit to show a user; nullopt when it can.
std::optional<QString> CropRefusal(const CropParams& params);

// The part of a `picture`-sized picture that is kept (for Trim, which needs the pixels, the
// whole picture). Throws tolvane::Error for a refused request or a rectangle lying wholly
// outside the picture.
QRect CropRect(QSize picture, const CropParams& params);

// The image cut to CropRect, its format and palette kept.
QImage CropImage(const QImage& image, const CropParams& params);

}  // namespace tolvane::imaging::ops
