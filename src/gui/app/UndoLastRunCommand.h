#pragma once
// "Undo last run" of the main window's Action menu: takes back the last batch run of the
// windows or the command line (from its journal), after a question, and reports what came
// back and, file by file, what was left alone and why.

#include <QString>

#include "core/batch/RunJournal.h"

class QMenu;
class QWidget;

namespace tolvane::gui {

// Adds the item to `menu`; it is enabled while there is a run to take back.
void AddUndoLastRunItem(QMenu* menu, QWidget* owner);

// The item's command: asks, takes the run back, reports.
void UndoLastRunCommand(QWidget* owner);

// The report's text.
QString UndoReportText(const batch::UndoReport& report);

}  // namespace tolvane::gui
