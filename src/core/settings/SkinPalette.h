#pragma once
// The optional palette section of a skin file. A skin file is a Qt style sheet; the first
// comment whose text starts with the word "palette" lists colours for the application's
// palette, one "Role: colour" a line, so the file stays a valid style sheet:
//
//   /* palette
//      Window: #f4f5f7
//      Button: #e4e7ec
//      Highlight: #4a6fa5
//      Disabled.Text: #9aa1ab
//   */
//
// Roles are the colour roles of QPalette (Window, WindowText, Base, AlternateBase,
// ToolTipBase, ToolTipText, PlaceholderText, Text, Button, ButtonText, BrightText, Light,
// Midlight, Dark, Mid, Shadow, Highlight, HighlightedText, Link, LinkVisited), matched without
// regard to case, optionally after a group: "Active.", "Inactive." or "Disabled.". Colours are
// what QColor reads (#rgb, #rrggbb, #aarrggbb, SVG names such as navy). Lines of another form,
// unknown roles and unreadable colours are ignored.
//
// A role without a group holds in every group, except that the disabled look of WindowText,
// Text and ButtonText is halfway between the colour and its background (Window, Base,
// Button) unless the skin gives it. Roles the skin leaves out are derived from its Window
// and Button colours, as QPalette(button, window) derives them.

#include <QPalette>
#include <QString>
#include <optional>

namespace tolvane::settings {

// The palette of `styleSheet`'s palette section; nothing when the sheet has none. `base`
// gives Window and Button when the section leaves them out.
std::optional<QPalette> ReadSkinPalette(const QString& styleSheet, const QPalette& base);

}  // namespace tolvane::settings
