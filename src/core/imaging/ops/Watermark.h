#pragma once
// The watermark: where it goes and the per-byte weighted blend that puts it there.

#include <QImage>
#include <QPoint>
#include <QSize>

#include "core/settings/OperationParameters.h"

namespace tolvane::imaging::ops {

enum class WatermarkPlacement { Center, Custom };

struct WatermarkParams {
    WatermarkPlacement placement = WatermarkPlacement::Center;
    int x = settings::parameters::kWatermarkX.defaultInteger();  // custom position: columns from the left edge
    int y = settings::parameters::kWatermarkY.defaultInteger();  // custom position: rows from the top edge
    // The watermark's share, 0 (image unchanged) to 255 (watermark only).
    int weight = settings::parameters::kWatermarkWeight.defaultInteger();
};

// Centred: ((W - Wm) / 2, (H - Hm) / 2) truncating toward zero; custom: (x, y). Any
// coordinate below 0 becomes 0.
QPoint WatermarkOrigin(QSize image, QSize watermark, const WatermarkParams& params);

// Turns `image` into 24-bit and blends the watermark's top-left part that fits into it at
// `origin`: each byte becomes ((255 - w) * old) / 255 + (w * mark) / 255, both quotients
// truncated. `weight` is clamped to 0..255, a negative origin coordinate counts as 0.
void BlendWatermark(QImage& image, const QImage& watermark, QPoint origin, int weight);

// WatermarkOrigin and BlendWatermark together.
void ApplyWatermark(QImage& image, const QImage& watermark, const WatermarkParams& params);

}  // namespace tolvane::imaging::ops
