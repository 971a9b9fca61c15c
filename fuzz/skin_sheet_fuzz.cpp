// A skin file's style sheet on arbitrary bytes, in a skin folder that holds one small picture:
// any input gives a sheet or a problem, never a crash, a hang, or a picture read from outside
// the folder.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "core/settings/SkinStyleSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    static const bool pictureMade = QImage(4, 4, QImage::Format_RGB32).save(folder.filePath("corner.png"));
    (void)pictureMade;
    const QString skin = folder.filePath("Fuzz.mskn");
    QFile file(skin);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    const tolvane::settings::SkinStyleSheet loaded = tolvane::settings::LoadSkinStyleSheet(skin);
    // A sheet that is applied names no picture but its own folder's and the program's.
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*(["']?)(.*?)\1\s*\))"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString inside = QDir(folder.path()).canonicalPath() + QLatin1Char('/');
    for (auto it = url.globalMatch(loaded.styleSheet); it.hasNext();) {
        const QString named = it.next().captured(2);
        if (!named.startsWith(inside) && !named.startsWith(QLatin1Char(':')) &&
            !named.startsWith(QLatin1String("qrc:")))
            std::abort();
    }
    return 0;
}
