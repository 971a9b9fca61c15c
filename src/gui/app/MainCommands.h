#pragma once
// The main window's commands, each described once: its menu caption, its toolbar hint and
// icon, the toolbar button's name, its shortcut and the operation it opens. The window makes
// one QAction of each and places it in its menu and, through a button, on the toolbar.

#include <QKeySequence>
#include <optional>
#include <span>

#include "gui/single/SingleOperation.h"

namespace tolvane::gui {

enum class MainCommand {
    AddFiles,
    AddFolder,
    AddFolderTree,
    Exit,
    Convert,
    Resize,
    Rotate,
    Rename,
    DateTime,
    Watermark,
    Advanced,
    Pack,
    Unpack,
    Options,
    Help,
    About,
};

struct MainCommandEntry {
    MainCommand command;
    const char* caption;     // the menu item's, with its access key
    const char* hint;        // the toolbar button's tooltip and accessible name; nullptr: not on the toolbar
    const char* icon;        // the toolbar button's picture, :/icons/NAME.png
    const char* objectName;  // the toolbar button's (or, without one, the menu item's); nullptr: none
    QKeySequence::StandardKey standardShortcut;
    QKeyCombination shortcut;                  // when there is no standard one
    std::optional<SingleOperation> operation;  // the single-mode page it opens
};

// Every command, in menu order.
std::span<const MainCommandEntry> MainCommands();
const MainCommandEntry& MainCommandOf(MainCommand command);

}  // namespace tolvane::gui
