#pragma once
// The one way a run is planned, for the single-mode window, the advanced window and the
// command line alike: an operation with its parameters, the task list and the output
// options become the plan of the run, with the checks before a run done on it.

#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

#include "core/batch/ImageSteps.h"
#include "core/batch/RunChecks.h"
#include "core/batch/RunPlan.h"

namespace tolvane::batch {

// Every file written again with this extension ("" for none).
struct ConvertOperation {
    QString extension;
};

// The operation of a run: one of the single operations, or the advanced pipeline's steps.
using RunOperation =
    std::variant<ConvertOperation, imaging::ops::ResizeParams, RotateOrMirror, imaging::ops::DateStampParams,
                 SingleWatermark, AdvancedSteps, imaging::ops::CropParams, imaging::ops::CanvasParams>;

// Where and how a run writes.
struct RunOutput {
    QString folder;
    settings::OverwritePolicy policy = settings::OverwritePolicy::Query;
    QString collisionPattern = QStringLiteral("%Name%_New");
    FormatDefaults formatDefaults;
    imaging::PhotoOptions photo;
    // Per source or empty: the folder below `folder` its output goes to (see RunPlan).
    QStringList subfolders;
    // With an empty `folder`: each output goes beside its source.
    bool besideSources = false;
};

enum class RunMode {
    Run,     // the output folder is created when it is missing
    DryRun,  // nothing is created: a missing folder passes when the run could create it
};

struct CheckedRun {
    RunCheck check;  // passed(), or the field to correct and the message to show
    RunPlan plan;    // whole when the check passed
};

// The plan of `operation` over `sources`, written as `output` says, and its checks: the
// rename pattern, then the output folder. `beforeFolder`, when set, sees the finished plan
// before the output folder is looked at (or created) and may throw to refuse the run.
CheckedRun PlanRun(const RunOperation& operation, const QStringList& sources, const RunOutput& output, RunMode mode,
                   const std::function<void(const RunPlan&)>& beforeFolder = {});

// Why no picture can be processed as `operation` asks (a resize box or side, a crop or a
// canvas below 1 pixel, a margin that is no margin), fit to show a user; nullopt when it
// can. The windows show it instead of starting the run; the command line refuses the same
// requests as it reads them.
std::optional<QString> RefusalOf(const RunOperation& operation);

// The operation's work alone, on a plan whose other fields are the caller's.
void UseOperation(RunPlan& plan, const RunOperation& operation);

}  // namespace tolvane::batch
