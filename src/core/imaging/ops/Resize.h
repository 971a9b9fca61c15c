#pragma once
// Resizing: the target size a run asks for, and the nearest-neighbour resample that gets
// there. The resample keeps the pixel depth: a 1-bit image stays 1-bit, a palette image
// keeps its palette, 16-bit grey stays 16-bit.

#include <QImage>
#include <QSize>
#include <optional>

namespace tolvane::imaging::ops {

// WidthHeight and Percentage take any value and resolve unusual ones (see
// ResolveResampleSize); the box modes keep the aspect ratio and refuse sizes below 1 (see
// ResizeBox.h): Fit within width x height, LongSide or ShortSide made `side` pixels, Fill
// covering width x height and then cut to it about the centre.
enum class ResizeMode { WidthHeight, Percentage, Fit, LongSide, ShortSide, Fill };

// How pixels are resampled: Nearest picks the nearest source pixel (the default, and what
// stored settings without a filter mean); Smooth filters (Lanczos-3 with area averaging for
// reductions).
enum class ResampleFilter { Nearest, Smooth };

struct ResizeParams {
    ResizeMode mode = ResizeMode::WidthHeight;
    int width = 800;
    int height = 600;
    bool preserveRatio = false;  // height follows from width and the source's aspect ratio
    int percentage = 100;
    ResampleFilter filter = ResampleFilter::Nearest;
    int side = 1600;  // LongSide and ShortSide: that side's length in pixels
    // Never enlarge; unset: the mode's own default (on for the box modes, off for the others,
    // so settings stored before the box modes existed resize as they did).
    std::optional<bool> shrinkOnly = std::nullopt;
};

// Whether `params` may not enlarge: its shrinkOnly, else its mode's default.
bool ShrinksOnly(const ResizeParams& params);

// The size the single-mode run requests for a `source`-sized image. The request may hold
// 0 or negative values in the WidthHeight and Percentage modes; ResizeNearest interprets
// them. For Fill it is the covering size, before the cut (FillCut in ResizeBox.h).
QSize ComputeResizeTarget(QSize source, const ResizeParams& params);

// The advanced pipeline's fields may carry fractions; only their whole parts count.
struct AdvancedResizeParams {
    ResizeMode mode = ResizeMode::WidthHeight;
    double width = 800;
    double height = 600;
    bool preserveRatio = false;
    double percentage = 100;
    ResampleFilter filter = ResampleFilter::Nearest;
    int side = 1600;
    std::optional<bool> shrinkOnly = std::nullopt;
};

// The request with only the whole parts of its fields.
ResizeParams WholeResizeParams(const AdvancedResizeParams& params);

// The size the advanced pipeline requests (W' x H / W and W x p / 100, halves to even).
QSize ComputeAdvancedResizeTarget(QSize source, const AdvancedResizeParams& params);

// The size a request turns into for an image of size `current`: 0 keeps that dimension,
// a negative value counts by its absolute value, -1 follows the aspect ratio from the
// other dimension, two negative values keep the image as it is, and nothing is below 1.
QSize ResolveResampleSize(QSize current, QSize requested);

// Nearest-neighbour resample to the size ResolveResampleSize gives. Throws tolvane::Error
// when that size exceeds the pixel limit of ImageFiles.h.
QImage ResizeNearest(const QImage& image, QSize requested);

}  // namespace tolvane::imaging::ops
