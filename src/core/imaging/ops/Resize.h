#pragma once
// Resizing: the target size a run asks for, and the nearest-neighbour resample that gets
// there. The resample keeps the pixel depth: a 1-bit image stays 1-bit, a palette image
// keeps its palette, 16-bit grey stays 16-bit.

#include <QImage>
#include <QSize>

namespace tolvane::imaging::ops {

enum class ResizeMode { WidthHeight, Percentage };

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
};

// The size the single-mode run requests for a `source`-sized image. The request may hold
// 0 or negative values; ResizeNearest interprets them.
QSize ComputeResizeTarget(QSize source, const ResizeParams& params);

// The advanced pipeline's fields may carry fractions; only their whole parts count.
struct AdvancedResizeParams {
    ResizeMode mode = ResizeMode::WidthHeight;
    double width = 800;
    double height = 600;
    bool preserveRatio = false;
    double percentage = 100;
    ResampleFilter filter = ResampleFilter::Nearest;
};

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
