/*
 * Holds one table entry per MainCommand, in the order the menus show them, and two lookups over
 * it. MainCommands hands out the whole table as a span. MainCommandOf walks the table from the
 * start and returns the first entry whose command matches. Entries with no toolbar hint, icon or
 * operation leave those fields null or empty. A command with no standard shortcut sets
 * K::UnknownKey and keeps its own key in the shortcut field.
 */
#include "gui/app/MainCommands.h"

#include <algorithm>

namespace tolvane::gui {

namespace {

using C = MainCommand;
using K = QKeySequence;
using O = SingleOperation;
// The empty key combination, for entries with no shortcut of their own; AddFiles and Help rely on
// their standard key instead.
constexpr QKeyCombination kNone{};

// Every menu item has an access key of its own within its menu.
const MainCommandEntry kCommands[] = {
    {C::AddFiles, "Add &Image Files", "Add files to Task List", "add-files", "btnAddFile", K::Open, kNone, {}},
    {C::AddFolder,
     "Add &Folders",
     "Add directory to Task List",
     "add-folder",
     "btnAddDir",
     K::UnknownKey,
     Qt::CTRL | Qt::SHIFT | Qt::Key_O,
     {}},
    {C::AddFolderTree, "Add Folder with &Subfolders", nullptr, nullptr, "cmiAddFolderTree", K::UnknownKey, kNone, {}},
    {C::Exit, "E&xit", nullptr, nullptr, "cmiExit", K::UnknownKey, Qt::CTRL | Qt::Key_Q, {}},
    {C::Convert, "&Convert Images (Single Mode)", "Single Mode - Convert image formats", "convert", "btnConvert",
     K::UnknownKey, kNone, O::Convert},
    {C::Resize, "&Resize Images - Single Mode", "Single Mode - Resize images", "resize", "btnResize", K::UnknownKey,
     kNone, O::Resize},
    {C::Rotate, "R&otate Images (Single Mode)", "Single Mode - Rotate images", "rotate", "btnRotate", K::UnknownKey,
     kNone, O::Rotate},
    {C::Rename, "Re&name Images (Single Mode)", "Single Mode - Rename images", "rename", "btnRename", K::UnknownKey,
     kNone, O::Rename},
    {C::DateTime, "Add &Date && Time (Single Mode)", "Single Mode - Add date & time", "date-time", "btnDateTime",
     K::UnknownKey, kNone, O::DateTime},
    {C::Watermark, "Add &Watermark (Single Mode)", "Single Mode - Add watermark", "watermark", "btnWatermark",
     K::UnknownKey, kNone, O::Watermark},
    {C::Advanced, "&Advanced Mode", "Advanced Mode", "advanced", "btnAdvanced", K::UnknownKey, kNone, {}},
    {C::Pack, "&Pack Images to ORB file", "Pack images to ORB file", "pack", "btnPack", K::UnknownKey, kNone, {}},
    {C::Unpack,
     "&Unpack ORB file to Images",
     "Unpack ORB file to images",
     "unpack",
     "btnUnpack",
     K::UnknownKey,
     kNone,
     {}},
    {C::Options, "&Options", "Options", "options", "btnOptions", K::UnknownKey, kNone, {}},
    {C::Help, "&Content", "Help", "help", "btnHelp", K::HelpContents, kNone, {}},
    {C::About, "&About", "About", "about", "btnAbout", K::UnknownKey, kNone, {}},
};

}  // namespace

// The span views the static array itself, so it stays valid for the whole run of the program.
std::span<const MainCommandEntry> MainCommands() { return kCommands; }

const MainCommandEntry& MainCommandOf(MainCommand command) {
    // A linear search over the sixteen entries, in table order.
    return *std::find_if(std::begin(kCommands), std::end(kCommands),
                         [command](const MainCommandEntry& entry) { return entry.command == command; });
}

}  // namespace tolvane::gui
