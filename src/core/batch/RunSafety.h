#pragma once
// The safety options of the windows put into a run's plan: the read-back check of every
// written file, and a journal of the run (keeping replaced files in the Trash when the
// option says so) that "Undo last run" takes back.

#include <QString>
#include <memory>

#include "core/batch/RenameByPattern.h"
#include "core/batch/RunJournal.h"
#include "core/batch/RunPlan.h"
#include "core/settings/SafetySettings.h"

namespace tolvane::batch {

// Sets plan.verify and plan.journal; the journal returned must outlive the run, which
// records into it, and is saved when the run is over. `command` names the run in the
// journal (and in what undo reports).
std::shared_ptr<RunJournal> ApplySafetyOptions(RunPlan& plan, const settings::SafetyOptions& options,
                                               const QString& command);

// The same for a rename run, which replaces nothing and writes no image: only the journal.
std::shared_ptr<RunJournal> JournalRename(RenamePlan& plan);

}  // namespace tolvane::batch
