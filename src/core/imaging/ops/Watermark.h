#pragma once
// The watermark: its size, where it goes (once, or repeated over the whole picture) and the
// per-byte weighted blend that puts it there.

#include <QImage>
#include <QPoint>
#include <QSize>

#include "core/imaging/ops/Anchor.h"
#include "core/settings/OperationParameters.h"

namespace tolvane::imaging::ops {

enum class WatermarkPlacement { Center, Custom };

struct WatermarkParams {
    WatermarkPlacement placement = WatermarkPlacement::Center;
    int x = settings::parameters::kWatermarkX.defaultInteger();  // custom position: columns from the left edge
    int y = settings::parameters::kWatermarkY.defaultInteger();  // custom position: rows from the top edge
    // The watermark's share, 0 (image unchanged) to 255 (watermark only).
    int weight = settings::parameters::kWatermarkWeight.defaultInteger();
    // Custom: `placement` decides; another anchor places it at `margin` from the edges it names.
    Anchor anchor = Anchor::Custom;
    Margin margin;
    // The watermark's width in percent of the picture's (smoothly scaled, its height
    // following); 0 keeps its own size.
    int scalePercent = 0;
    bool tiled = false;  // repeated over the whole picture, one copy where it would be placed
    int spacing = 0;     // pixels between the copies, across and down
};

// Anchored: AnchoredOrigin, which may lie left of or above the picture (only the part inside
// shows). Otherwise centred: ((W - Wm) / 2, (H - Hm) / 2) truncating toward zero; custom:
// (x, y); any coordinate below 0 becomes 0.
QPoint WatermarkOrigin(QSize image, QSize watermark, const WatermarkParams& params);

// The watermark at the size `params` asks for on an `imageWidth`-wide picture.
QImage ScaledWatermark(const QImage& watermark, int imageWidth, const WatermarkParams& params);

// Turns `image` into 24-bit (a Format_ARGB32 one keeps its alpha, blended toward opaque as the
// colours are) and blends the watermark's top-left part that fits into it at
// `origin`: each byte becomes ((255 - w) * old) / 255 + (w * mark) / 255, both quotients
// truncated. `weight` is clamped to 0..255, a negative origin coordinate counts as 0.
void BlendWatermark(QImage& image, const QImage& watermark, QPoint origin, int weight);

// ScaledWatermark, WatermarkOrigin and BlendWatermark together, once or as tiles. Throws
// tolvane::Error when an anchored watermark's margin lies beyond the image.
void ApplyWatermark(QImage& image, const QImage& watermark, const WatermarkParams& params);

}  // namespace tolvane::imaging::ops
