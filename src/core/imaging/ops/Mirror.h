#pragma once
// Mirroring, an exact pixel permutation for every depth.

#include <QImage>

namespace tolvane::imaging::ops {

enum class MirrorDirection {
    Horizontal,  // pixel (x, y) goes to (W - 1 - x, y)
    Vertical,    // pixel (x, y) goes to (x, H - 1 - y)
};

QImage MirrorImage(const QImage& image, MirrorDirection direction);

// The same, in the image's own buffer when nobody else shares it: a batch mirrors without a
// second frame.
void MirrorInPlace(QImage& image, MirrorDirection direction);

}  // namespace tolvane::imaging::ops
