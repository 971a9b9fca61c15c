// What the main window remembers between runs (section MainWindow of Option.ini): each
// value is put back only when it still makes sense.

#include "core/settings/MainWindowState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSplitter>

#include "core/platform/ProgramFolder.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "gui/app/FormatFilter.h"
#include "gui/app/MainWindow.h"

namespace tolvane::gui {

namespace {

const QString kThumbnailsView = QStringLiteral("Thumbnails");
const QString kDetailsView = QStringLiteral("Details");

// The panes' sizes when none were stored.
constexpr int kDefaultLeftPanelWidth = 225;
constexpr int kDefaultPreviewHeight = 189;
constexpr int kDefaultFileViewHeight = 202;

int StoredOr(int stored, int fallback) { return stored > 0 ? stored : fallback; }

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    if (const QScreen* primary = QApplication::primaryScreen()) areas << primary->availableGeometry();
    for (const QScreen* screen : QApplication::screens())
        if (screen != QApplication::primaryScreen()) areas << screen->availableGeometry();
    return areas;
}

}  // namespace

void MainWindow::restoreWindowState() {
    const settings::MainWindowState state =
        settings::LoadMainWindowState(settings::IniFile(platform::SettingsFilePath()));

    paneSizes_.leftPanelWidth = StoredOr(state.leftPanelWidth, kDefaultLeftPanelWidth);
    paneSizes_.previewHeight = StoredOr(state.previewHeight, kDefaultPreviewHeight);
    paneSizes_.fileViewHeight = StoredOr(state.fileViewHeight, kDefaultFileViewHeight);

    if (state.width > 0 && state.height > 0) {
        const QSize size = QSize(state.width, state.height).expandedTo(minimumSizeHint());
        setGeometry(settings::PlaceOnScreens(QRect(QPoint(state.left, state.top), size), AvailableScreenAreas()));
    }
    if (state.maximized) setWindowState(windowState() | Qt::WindowMaximized);

    if (state.formatFilter > 0 && state.formatFilter < formatFilterBox_->count())
        formatFilterBox_->setCurrentIndex(state.formatFilter);
    if (state.view == kDetailsView) btnDetailClick();

    // A folder that is gone gives the home folder; none stored keeps the start-up folder.
    if (state.folder.isEmpty()) return;
    openFolder(QFileInfo(state.folder).isDir() ? state.folder : QDir::homePath());
}

void MainWindow::saveWindowState() {
    settings::MainWindowState state;
    state.folder = folderTree_->selectedPath();
    state.view = thumbnailViewActive() ? kThumbnailsView : kDetailsView;
    state.formatFilter = formatFilterBox_->currentIndex();
    const QRect frame = normalGeometry().isValid() ? normalGeometry() : geometry();
    state.left = frame.left();
    state.top = frame.top();
    state.width = frame.width();
    state.height = frame.height();
    state.maximized = isMaximized();
    state.leftPanelWidth = mainSplitter_->sizes().value(0);
    state.previewHeight = leftSplitter_->sizes().value(1);
    state.fileViewHeight = rightSplitter_->sizes().value(0);
    try {
        settings::IniFile file(platform::SettingsFilePath());
        settings::SaveMainWindowState(file, state);
    } catch (const Error&) {
        // A program folder the user may not write to (an installed copy) only costs the
        // remembered layout; closing goes on without a message.
    }
}

}  // namespace tolvane::gui
