#pragma once
// The small picture a camera stores in a JPEG's EXIF: reading it costs the first few hundred
// kilobytes of the file and a decode of some thousand pixels, where the photo itself would
// cost a decode of all its megapixels.

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "core/imaging/PhotoOptions.h"

namespace tolvane::imaging {

// The embedded picture of `fileName`, upright as `options` say, when it can stand in for the
// photo reduced into `box`: it has the photo's shape (cameras that pad a 4:3 thumbnail for a
// 3:2 photo are passed over) and is at least as large as the photo fitted into the box.
// `fullSize` then receives the photo's upright size. nullopt otherwise, or when the file is
// not a JPEG or cannot be read: the caller decodes the photo.
std::optional<QImage> LoadEmbeddedThumbnail(const QString& fileName, QSize box, QSize* fullSize,
                                            const ReadOptions& options);

}  // namespace tolvane::imaging
