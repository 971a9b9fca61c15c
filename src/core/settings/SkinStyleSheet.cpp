#include "core/settings/SkinStyleSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace tolvane::settings {

namespace {

// A style sheet is text of a few kilobytes; a larger file is not applied.
constexpr qint64 kMaxStyleSheetSize = 1024 * 1024;
// Skin pictures are borders, gradients and small icons.
constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;
constexpr int kMaxPictureSide = 4096;
constexpr qint64 kMaxPicturePixels = 4 * 1024 * 1024;

QString Problem(const QString& skinFilePath, const QString& what) {
    return QStringLiteral("The skin %1 cannot be applied: %2").arg(QFileInfo(skinFilePath).fileName(), what);
}

// The absolute path of a picture named in the skin, or a problem. `folder` is the skin's
// folder, canonical.
QString CheckedPicture(const QString& folder, const QString& named, QString* problem) {
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(named));
    const QFileInfo info(path);
    // A link may point anywhere: only the file it finally names must be inside the folder.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/'))) {
        *problem = QStringLiteral("the picture \"%1\" is not a file in the skin's folder").arg(named);
        return {};
    }
    const QFileInfo target(canonical);
    // The path goes into the sheet between quotes.
    if (!target.isFile() || canonical.contains(QLatin1Char('"')) || canonical.contains(QLatin1Char('\\'))) {
        *problem = QStringLiteral("\"%1\" is not an ordinary file").arg(named);
        return {};
    }
    if (target.size() > kMaxPictureBytes) {
        *problem = QStringLiteral("the picture \"%1\" is too large").arg(named);
        return {};
    }
    QImageReader reader(canonical);
    const QSize size = reader.size();  // from the header only
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        qint64(size.width()) * size.height() > kMaxPicturePixels) {
        *problem = QStringLiteral("the picture \"%1\" cannot be read or is too large").arg(named);
        return {};
    }
    return canonical;
}

}  // namespace

SkinStyleSheet LoadSkinStyleSheet(const QString& skinFilePath) {
    if (skinFilePath.isEmpty()) return {};
    const QFileInfo info(skinFilePath);
    if (!info.isFile()) return {{}, Problem(skinFilePath, QStringLiteral("the file cannot be found"))};
    if (info.size() > kMaxStyleSheetSize) return {{}, Problem(skinFilePath, QStringLiteral("the file is too large"))};
    QFile file(skinFilePath);
    if (!file.open(QIODevice::ReadOnly)) return {{}, Problem(skinFilePath, QStringLiteral("the file cannot be read"))};
    const QByteArray bytes = file.read(kMaxStyleSheetSize + 1);
    if (bytes.size() > kMaxStyleSheetSize || file.error() != QFileDevice::NoError)
        return {{}, Problem(skinFilePath, QStringLiteral("the file cannot be read"))};

    const QString sheet = QString::fromUtf8(bytes);
    const QString folder = info.canonicalPath();
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*(["']?)(.*?)\1\s*\))"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString named = match.captured(2);
        QString replacement = match.captured(0);
        // Pictures built into the program are safe as they are.
        if (!named.startsWith(QLatin1Char(':')) && !named.startsWith(QLatin1String("qrc:"))) {
            QString problem;
            const QString picture = CheckedPicture(folder, named, &problem);
            if (picture.isEmpty()) return {{}, Problem(skinFilePath, problem)};
            replacement = QStringLiteral("url(\"%1\")").arg(picture);
        }
        result += QStringView(sheet).mid(done, match.capturedStart(0) - done);
        result += replacement;
        done = match.capturedEnd(0);
    }
    result += QStringView(sheet).mid(done);
    return {result, {}};
}

}  // namespace tolvane::settings
