#include "core/platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/platform/CommandRunner.h"

namespace tolvane::platform {

namespace {

// xdg-open's exit code for a file that does not exist; every other failure (no tool, no
// program for the type, the program failed to start) means nothing opened it.
constexpr int kXdgFileNotFound = 2;

}  // namespace

QString NoProgramMessage(const QString& path) { return QStringLiteral("No program is set up to open %1.").arg(path); }

void OpenWithDesktop(const QString& path, QObject* context, std::function<void(const QString& message)> failed) {
    if (!QFileInfo::exists(path)) {
        failed(QStringLiteral("%1 was not found.").arg(path));
        return;
    }
    // xdg-open is asked directly rather than through QDesktopServices, which starts it
    // detached and so never learns that it failed.
    CommandRunner& commands = Commands();
    if (!commands.isAvailable(QStringLiteral("xdg-open"))) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) failed(NoProgramMessage(path));
        return;
    }
    commands.start(QStringLiteral("xdg-open"), {path}, context, [path, failed](const CommandResult& result) {
        if (result.started && result.exitCode == 0) return;
        failed(result.exitCode == kXdgFileNotFound ? QStringLiteral("%1 was not found.").arg(path)
                                                   : NoProgramMessage(path));
    });
}

}  // namespace tolvane::platform
