#pragma once
// The one engine behind every batch run (single mode, advanced mode, the command line).
//
// A user sees exactly what a loop over the task list, one file at a time, would give: the
// same files with the same bytes, the same statuses, the questions in list order, Pause
// and Stop between files. Inside, the work is spread over `jobs` threads:
//
//   1. prepare, in parallel and ahead: read the source and apply the operations;
//   2. decide, in list order on the calling thread: output extension (asking when needed),
//      output path, overwrite policy (asking when needed); paths claimed by earlier files
//      of the run count as existing, and a file whose source an earlier file overwrites is
//      read again after that write;
//   3. encode, in parallel, into a temporary file beside the target;
//   4. finish, in list order: rename the temporary onto the target and report the row.
//
// A question is asked only once every earlier row is finished, so a question is never
// asked that the one-at-a-time loop would not have reached. At most jobs + 2 files are in
// flight (read ahead, being encoded, or waiting to be finished), and their decoded images
// stay within the plan's memory budget: a file ahead is read only when what its header says
// the read will reach (the decode, the operations' working copy, a read-back copy when
// writes are checked) fits beside what is held, in list order (the next file to finish
// always goes, so the budget is exceeded by at most that one image). Work
// done ahead for a file that ends skipped, cancelled or never reached is dropped without a
// trace (its temporary file is removed).
//
// An error while a file is read or written ends the run at that file (its row "Failed",
// later rows "Ready"), or with keepGoing marks it Failed and goes on.

#include "core/batch/RunHost.h"
#include "core/batch/RunPlan.h"
#include "core/batch/RunState.h"

namespace tolvane::batch {

// Runs `plan` to its end. `host` is called on this thread only. `control` is read between
// files; any thread may pause, resume or stop the run through it.
RunSummary RunBatch(const RunPlan& plan, RunControl& control, RunHost& host);

// The number of files worked on at once when a plan asks for 0: the number of cores.
int DefaultJobCount();

}  // namespace tolvane::batch
