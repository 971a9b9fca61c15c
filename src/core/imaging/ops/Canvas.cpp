/*
 * Checks canvas settings, derives the canvas size from the picture and those settings, and draws
 * the picture onto a filled canvas at an anchored position. PadToCanvas depends on CanvasSize,
 * which throws for settings that CanvasRefusal refuses. When the size adds nothing, the input
 * comes back unchanged.
 */
#include "core/imaging/ops/Canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "core/common/Error.h"
#include "core/imaging/ops/PixelLayout.h"

namespace tolvane::imaging::ops {

// Checks only the fields of the chosen mode, so a Ratio request with a zero width passes. The
// colour is checked in both modes.
std::optional<QString> CanvasRefusal(const CanvasParams& params) {
    if (params.mode == CanvasMode::Size && (params.width < 1 || params.height < 1))
        return QStringLiteral("The canvas needs a width and a height of at least 1 pixel (%1 x %2 given).")
            .arg(params.width)
            .arg(params.height);
    if (params.mode == CanvasMode::Ratio && (params.ratio.across < 1 || params.ratio.down < 1))
        return QStringLiteral("The canvas's aspect ratio %1 needs two parts of at least 1.")
            .arg(AspectRatioText(params.ratio));
    if (!params.colour.isValid())
        return QStringLiteral("The canvas's colour needs six hexadecimal digits, RRGGBB (FFFFFF is white).");
    return std::nullopt;
}

QSize CanvasSize(QSize picture, const CanvasParams& params) {
    if (const std::optional<QString> refusal = CanvasRefusal(params)) throw Error(*refusal);
    if (params.mode == CanvasMode::Size) return picture.expandedTo(QSize(params.width, params.height));
    // Compares the two ratios by cross-multiplying in 64 bits. For 1600 x 900 against 4:3, 1600 x
    // 3 = 4800 is at least 900 x 4 = 3600, so the height grows to 1600 x 3 / 4 = 1200. std::max
    // keeps rounding from ever shrinking a side.
    const std::int64_t across = std::int64_t(picture.width()) * params.ratio.down;
    const std::int64_t down = std::int64_t(picture.height()) * params.ratio.across;
    if (across >= down) {  // wider than the ratio: the width stays, the height grows
        const double height = double(picture.width()) * params.ratio.down / params.ratio.across;
        return QSize(picture.width(), std::max(picture.height(), detail::RoundHalfEven(height)));
    }
    const double width = double(picture.height()) * params.ratio.across / params.ratio.down;
    return QSize(std::max(picture.width(), detail::RoundHalfEven(width)), picture.height());
}

QImage PadToCanvas(const QImage& image, const CanvasParams& params) {
    if (image.isNull()) return image;
    const QSize size = CanvasSize(image.size(), params);
    // Equal sizes return the input itself, so its format also stays as it was.
    if (size == image.size()) return image;
    detail::CheckResultSize(size);
    // Alpha is needed when the picture has it or the fill colour is translucent; otherwise the
    // canvas is RGB32.
    const bool alpha = image.hasAlphaChannel() || params.colour.alpha() < 255;
    QImage canvas(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (canvas.isNull()) throw Error(QStringLiteral("Not enough memory for the canvas."));
    canvas.fill(params.colour);
    // An empty Margin places the picture flush against the anchored edges.
    const Anchor anchor = params.anchor == Anchor::Custom ? Anchor::Center : params.anchor;
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);  // copied as it is, alpha and all
    painter.drawImage(AnchoredOrigin(size, image.size(), anchor, Margin{}), image);
    painter.end();
    return canvas;
}

}  // namespace tolvane::imaging::ops
