#include "core/platform/Wallpaper.h"

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tolvane::platform {

namespace {

const QString kSchema = QStringLiteral("org.gnome.desktop.background");
constexpr int kGsettingsTimeoutMs = 15000;

struct ProcessResult {
    bool started = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

ProcessResult RunGsettings(const QStringList& arguments) {
    ProcessResult result;
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    if (!process.waitForStarted(kGsettingsTimeoutMs))
        return result;
    result.started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(kGsettingsTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        result.errors = QStringLiteral("gsettings did not answer");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

QString NotSetMessage(const QString& why) {
    return QStringLiteral("The wallpaper could not be set: %1").arg(why);
}

// The keys the desktop's background schema has; throws Error when there is no such desktop.
QStringList BackgroundKeys() {
    const ProcessResult listed = RunGsettings({QStringLiteral("list-keys"), kSchema});
    if (!listed.started)
        throw Error(NotSetMessage(QStringLiteral(
            "this desktop has no wallpaper setting that Tolvane knows (the gsettings tool of GNOME-family "
            "desktops is not installed).")));
    if (listed.exitCode != 0)
        throw Error(NotSetMessage(QStringLiteral(
            "this desktop has no wallpaper setting that Tolvane knows (gsettings has no schema %1).")
                                      .arg(kSchema)));
    return listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// GVariant text for a string: single quotes, with quote and backslash escaped.
QString QuotedString(QString value) {
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// gsettings exits with 0 even when the settings daemon could not store the change (it only
// warns on stderr, for instance without a session bus), so its warnings count as failure.
bool ReportsFailure(const ProcessResult& result) {
    return !result.started || result.exitCode != 0 || result.errors.contains(QLatin1String("WARNING")) ||
           result.errors.contains(QLatin1String("CRITICAL")) || result.errors.contains(QLatin1String("failed"));
}

void SetKey(const QString& key, const QString& value) {
    const ProcessResult set = RunGsettings({QStringLiteral("set"), kSchema, key, QuotedString(value)});
    if (ReportsFailure(set))
        throw Error(NotSetMessage(QStringLiteral("gsettings could not change %1 (%2).")
                                      .arg(key, set.errors.isEmpty() ? QStringLiteral("no reason given") : set.errors)));
}

}  // namespace

QString WallpaperFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("Tolvane_Wallpaper.bmp"));
}

QString PictureOptionFor(WallpaperStyle style) {
    switch (style) {
    case WallpaperStyle::Centered: return QStringLiteral("centered");
    case WallpaperStyle::Tiled: return QStringLiteral("wallpaper");
    case WallpaperStyle::Stretched: return QStringLiteral("stretched");
    }
    return QStringLiteral("centered");
}

void SetDesktopWallpaper(const QImage& image, WallpaperStyle style) {
    // Ask the desktop first, so that an unknown desktop leaves no stray bitmap behind.
    const QStringList keys = BackgroundKeys();

    const QString path = WallpaperFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError(path, QStringLiteral("its folder could not be created"));
    imaging::SaveImageByExtension(image, path);

    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    SetKey(QStringLiteral("picture-uri"), uri);
    // Older GNOME releases have no dark-theme key; the light one then serves both.
    if (keys.contains(QStringLiteral("picture-uri-dark")))
        SetKey(QStringLiteral("picture-uri-dark"), uri);
    SetKey(QStringLiteral("picture-options"), PictureOptionFor(style));
}

}  // namespace tolvane::platform
