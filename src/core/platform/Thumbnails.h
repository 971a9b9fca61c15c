#pragma once
// Small pictures of image files for browsing. Only the reduced picture is kept, never the
// decoded original, so a folder of large photos costs a few kilobytes per file.
// Safe to call from worker threads.

#include <QImage>
#include <QSize>
#include <QString>

#include "core/imaging/PhotoOptions.h"

namespace tolvane::platform {

struct Thumbnail {
    QImage picture;  // fits inside the requested box, never larger than the original
    int width = 0;   // the original image's size in pixels
    int height = 0;
};

// Reads `path` by its extension and reduces it to fit `box`, keeping the aspect ratio.
// Photos come upright as `options` says, and the size is then the upright one. Throws
// FileError (naming the file) when the file cannot be read or decoded.
Thumbnail LoadThumbnail(const QString& path, QSize box, const imaging::ReadOptions& options = {});

// Reduces an image already in memory the same way.
QImage ReduceToFit(const QImage& image, QSize box);

}  // namespace tolvane::platform
