#pragma once
// Smooth resampling: a separable Lanczos-3 filter, one pass across and one down. For a
// reduction the kernel is widened by the reduction factor, so every source pixel counts
// towards the result (area averaging; fine patterns turn into their mean instead of moire);
// an enlargement uses the kernel at its own width. The weights of each output column and
// row are computed once per image; the edges clip the kernel and renormalise it.
//
// What comes out, by the source's format:
//   8-bit grey, 24-bit, 32-bit RGB   the same format
//   16-bit grey                      16-bit grey, filtered at full precision
//   32-bit with alpha                the same format; colours are filtered premultiplied by
//                                    alpha, so a transparent pixel's colour never bleeds
//                                    into its neighbours
//   palette and 1-bit                8-bit grey when every colour of the table is an opaque
//                                    grey, else 24-bit (32-bit ARGB when the table holds
//                                    transparency): filtering makes colours between the
//                                    table's, which a table cannot hold
//   anything else                    32-bit RGB, or ARGB when it has alpha

#include <QImage>
#include <QSize>

#include "core/imaging/ops/Resize.h"

namespace tolvane::imaging::ops {

// Resamples to the size ResolveResampleSize gives; an image already that size comes back as
// it is. Throws tolvane::Error when the size exceeds the pixel limit of ImageFiles.h.
QImage ResizeSmooth(const QImage& image, QSize requested);

// ResizeNearest or ResizeSmooth, as `filter` says.
QImage ResizeImage(const QImage& image, QSize requested, ResampleFilter filter);

}  // namespace tolvane::imaging::ops
