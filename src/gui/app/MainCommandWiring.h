#pragma once
// The main window's commands, wired: one action per command of MainCommands() (MainCommands.h),
// placed in the menu bar and, through a button each, on the toolbar; the wallpaper menu; the
// thumbnail popup; and the commands that open every other window.

#include <QObject>
#include <QPointer>
#include <map>

#include "gui/app/MainCommands.h"

class QAction;
class QMenu;

namespace tolvane::gui {

class AboutForm;
class MainWindow;
class PreviewPanel;
class TaskListPanel;

class MainCommandWiring : public QObject {
    Q_OBJECT

public:
    MainCommandWiring(MainWindow& window, TaskListPanel& tasks, PreviewPanel& preview);

    // The action of a command, shared by its menu item and its toolbar button.
    QAction* action(MainCommand command) const { return actions_.at(command); }
    QMenu* thumbnailPopup() const { return thumbnailPopup_; }

    // Opens the single-mode window on the page of `operation`, refusing an empty list.
    void openSingleMode(SingleOperation operation);
    void openAdvancedMode();
    void openPackWindow();
    void openUnpackWindow();
    void showOptions();
    void showAbout();
    void showUserGuide();
    // Opens a file with the desktop's program for it; says so when there is none.
    void openWithDesktop(const QString& fullPath);

private:
    void buildActions();
    void carryOut(MainCommand command);
    void buildMenus();
    void buildToolbar();
    void buildThumbnailPopup();
    bool refuseEmptyTaskList();

    MainWindow& window_;
    TaskListPanel& tasks_;
    PreviewPanel& preview_;
    std::map<MainCommand, QAction*> actions_;
    QMenu* wallpaperMenu_ = nullptr;
    QMenu* thumbnailPopup_ = nullptr;
    QPointer<AboutForm> about_;
};

}  // namespace tolvane::gui
