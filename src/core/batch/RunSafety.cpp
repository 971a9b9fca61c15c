/*
 * Makes a run's journal and hooks it into a plan. The plan keeps only a raw pointer, so the
 * returned shared pointer is what keeps the journal alive.
 */
#include "core/batch/RunSafety.h"

namespace tolvane::batch {

std::shared_ptr<RunJournal> ApplySafetyOptions(RunPlan& plan, const settings::SafetyOptions& options,
                                               const QString& command) {
    auto journal = std::make_shared<RunJournal>(command, options.keepReplacedInTrash);
    plan.verify = options.verify;
    plan.journal = journal.get();
    return journal;
}

std::shared_ptr<RunJournal> JournalRename(RenamePlan& plan) {
    // False here: a rename journal never keeps replaced files in the Trash, and the rename plan
    // gets no verify flag.
    auto journal = std::make_shared<RunJournal>(QStringLiteral("rename"), false);
    plan.journal = journal.get();
    return journal;
}

}  // namespace tolvane::batch
