#pragma once
// Checking a written image file before it replaces anything: its bytes are read back by our
// own reader for the format its writer produced, and the image must have the size written.

#include <QImage>
#include <QString>
#include <cstdio>

namespace tolvane::imaging {

// Reads the whole content of `written` (a file just encoded for `fileName`, still open; its
// buffered bytes are flushed first) and decodes it with the reader of the writer that
// `fileName`'s extension chooses. Throws FileError naming `fileName` when it cannot be read
// back or its size differs from `image`'s.
void CheckWrittenImage(const QImage& image, const QString& fileName, std::FILE* written);

}  // namespace tolvane::imaging
