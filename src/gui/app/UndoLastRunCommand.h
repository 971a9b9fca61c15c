#pragma once
// "Undo last run" of the main window's Action menu: takes back the last batch run of the
// windows or the command line (from its journal), after a question, and reports what came
// back and, file by file, what was left alone and why.

#include <QString>
#include <functional>

#include "core/batch/RunJournal.h"

class QMenu;
class QWidget;

namespace tolvane::gui {

// What a run taken back changed, for whoever lists the files (the task list follows names
// given back).
using UndoneRun = std::function<void(const batch::UndoReport&)>;

// Adds the item to `menu`; it is enabled while there is a run to take back.
void AddUndoLastRunItem(QMenu* menu, QWidget* owner, UndoneRun undone = {});

// The item's command: asks, takes the run back, tells `undone`, reports.
void UndoLastRunCommand(QWidget* owner, const UndoneRun& undone = {});

// The report's text.
QString UndoReportText(const batch::UndoReport& report);

}  // namespace tolvane::gui
