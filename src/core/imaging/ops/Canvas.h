#pragma once
// The canvas: the picture padded with a colour to a size or to an aspect ratio, placed on
// it by an anchor. The canvas is never smaller than the picture: padding adds, it never cuts.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "core/imaging/ops/Anchor.h"
#include "core/imaging/ops/Crop.h"

namespace tolvane::imaging::ops {

enum class CanvasMode { Size, Ratio };

struct CanvasParams {
    CanvasMode mode = CanvasMode::Ratio;
    int width = 1600;  // Size
    int height = 1200;
    AspectRatio ratio{1, 1};  // Ratio
    QColor colour = Qt::white;
    Anchor anchor = Anchor::Center;  // Custom counts as Center
};

// Why no picture can be padded with `params` (a size below 1 pixel, no colour), fit to show
// a user.
std::optional<QString> CanvasRefusal(const CanvasParams& params);

// The canvas for a `picture`-sized picture: at least the picture in both directions; by
// ratio the smallest of that ratio holding it. Throws tolvane::Error for a refused request.
QSize CanvasSize(QSize picture, const CanvasParams& params);

// The picture on its canvas, exactly as it was where it lies. 32-bit RGB, or ARGB when the
// picture has alpha (the colour's own alpha then fills); the picture itself when the canvas
// adds nothing.
QImage PadToCanvas(const QImage& image, const CanvasParams& params);

}  // namespace tolvane::imaging::ops
