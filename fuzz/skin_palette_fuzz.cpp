// The palette section of a skin file on arbitrary bytes: any input gives a palette or none,
// never a crash or a hang.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/settings/SkinPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString sheet = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QPalette base;
    (void)tolvane::settings::ReadSkinPalette(sheet, base);
    return 0;
}
