#pragma once
// The six operations of the single-mode window, in the order of the main window's commands.

namespace tolvane::gui {

enum class SingleOperation { Convert, Resize, Rotate, Rename, DateTime, Watermark };

inline constexpr int kSingleOperationCount = 6;

}  // namespace tolvane::gui
