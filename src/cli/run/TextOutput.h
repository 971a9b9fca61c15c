#pragma once

#include <QString>
#include <cstdio>

namespace tolvane::cli {

// Writes and flushes `text`. File names in it go out with their own bytes, as ls and find write
// them, so that a script can use what it reads (see NativeName.h).
void WriteText(std::FILE* stream, const QString& text);

}  // namespace tolvane::cli
