#include "core/settings/SkinStartGuard.h"

#include <QFile>
#include <QFileInfo>

namespace tolvane::settings {

SkinStartGuard::SkinStartGuard(const QString& settingsFilePath) {
    const QFileInfo settings(settingsFilePath);
    markerPath_ =
        settings.absolutePath() + QStringLiteral("/.") + settings.fileName() + QStringLiteral(".skin-starting");
    lastStartFailed_ = QFileInfo(markerPath_).isFile();
}

SkinStartGuard::~SkinStartGuard() { finish(); }

void SkinStartGuard::begin() {
    if (begun_) return;
    QFile marker(markerPath_);
    begun_ = marker.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

void SkinStartGuard::finish() {
    // The marker of a failed start goes too: the next start may try the skin again (the user
    // may have chosen another one in between; the failed one is not applied now).
    if (begun_ || lastStartFailed_) QFile::remove(markerPath_);
    begun_ = false;
    lastStartFailed_ = false;
}

}  // namespace tolvane::settings
