#pragma once
// The filter of every "open picture" dialog (the default watermark and the watermark pickers
// of the batch windows): 49 entries, first one that lists every pattern, then one entry per
// pattern with its own description. Some patterns appear more than once on purpose: each
// named kind of file keeps its entry.

#include <QStringList>

namespace tolvane::gui {

// The entries as QFileDialog takes them, "Description (patterns)", the combined one first
// ("All (*.pcx *.gif ...)"), then "PCX-Format (*.pcx)" and so on.
QStringList PictureFilters();

}  // namespace tolvane::gui
