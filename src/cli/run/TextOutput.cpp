/*
 * Writes text as its native bytes and flushes at once, so output and prompts show immediately.
 */
#include "cli/run/TextOutput.h"

#include "core/common/NativeName.h"

namespace tolvane::cli {

void WriteText(std::FILE* stream, const QString& text) {
    const QByteArray bytes = NativeName(text);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace tolvane::cli
