// Feeds arbitrary bytes to the reader dispatch under any extension, which is how a file
// reaches the ImageMagick reader: the input's first line is the extension (".psd", ".msl",
// ".svg", ...), the rest the file's bytes. Every input must end in an image or a CodecError,
// never in a crash, a hang or a read outside the buffer, whatever the extension names.

#include <QString>
#include <algorithm>

#include "ImageReaderFuzz.h"
#include "core/imaging/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane::imaging;
    using namespace tolvane::fuzz;
    const std::uint8_t* end = data + size;
    const std::uint8_t* newline = std::find(data, std::min(end, data + 16), std::uint8_t('\n'));
    if (newline == std::min(end, data + 16)) return 0;
    const QString extension = QString::fromLatin1(reinterpret_cast<const char*>(data), newline - data);
    const Bytes bytes(newline + 1, static_cast<std::size_t>(end - newline - 1));
    QImage image;
    Attempt([&] { DecodeByExtension(extension, bytes, image, FuzzLimits()); });
    return 0;
}
