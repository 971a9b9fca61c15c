/*
 * Plans a run from one RunOperation variant. RefusalOf and UseOperation each visit the variant
 * with one lambda per alternative: the first reports why the parameters cannot work, the second
 * writes the operation's work into a RunPlan. PlanRun applies the operation first, then copies the
 * output options, then lets the caller inspect the plan, and only then runs the policy, pattern
 * and folder checks.
 */
#include "core/batch/PlanRun.h"

#include "core/imaging/ops/ResizeBox.h"

namespace tolvane::batch {

namespace {

// Merges several lambdas into one callable with all their call operators, so std::visit can pick
// the one matching the held alternative.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

namespace ops = imaging::ops;

// Checks the present steps in a fixed order (crop, resize, canvas, stamp, watermark) and returns
// the first refusal found. The rotate-or-mirror and convert steps have no check.
std::optional<QString> StepsRefusal(const AdvancedSteps& steps) {
    if (steps.crop)
        if (auto refusal = ops::CropRefusal(*steps.crop)) return refusal;
    if (steps.resize)
        if (auto refusal = ops::ResizeRefusal(ops::WholeResizeParams(*steps.resize))) return refusal;
    if (steps.canvas)
        if (auto refusal = ops::CanvasRefusal(*steps.canvas)) return refusal;
    if (steps.stamp)
        if (auto refusal = ops::AnchorRefusal(steps.stamp->anchor, steps.stamp->margin)) return refusal;
    if (steps.watermark) return ops::AnchorRefusal(steps.watermark->params.anchor, steps.watermark->params.margin);
    return std::nullopt;
}

}  // namespace

std::optional<QString> RefusalOf(const RunOperation& operation) {
    // Every RunOperation alternative needs a lambda here or the visit does not compile. Convert
    // and rotate or mirror are never refused.
    return std::visit(
        Overloaded{
            [](const ConvertOperation&) -> std::optional<QString> { return std::nullopt; },
            [](const RotateOrMirror&) -> std::optional<QString> { return std::nullopt; },
            [](const ops::ResizeParams& resize) { return ops::ResizeRefusal(resize); },
            [](const ops::DateStampParams& stamp) { return ops::AnchorRefusal(stamp.anchor, stamp.margin); },
            [](const SingleWatermark& mark) { return ops::AnchorRefusal(mark.params.anchor, mark.params.margin); },
            [](const AdvancedSteps& steps) { return StepsRefusal(steps); },
            [](const ops::CropParams& crop) { return ops::CropRefusal(crop); },
            [](const ops::CanvasParams& canvas) { return ops::CanvasRefusal(canvas); },
        },
        operation);
}

void UseOperation(RunPlan& plan, const RunOperation& operation) {
    std::visit(Overloaded{
                   [&](const ConvertOperation& convert) {
                       // A file that is skipped is never read.
                       plan.readPoint = ReadPoint::WhenWriting;
                       // Convert sets no work, only the read point and the extension every output
                       // gets.
                       plan.fixedExtension = convert.extension;
                   },
                   [&](const imaging::ops::ResizeParams& resize) { UseResize(plan, resize); },
                   [&](const RotateOrMirror& turn) {
                       if (const auto* rotate = std::get_if<imaging::ops::RotateParams>(&turn.step)) {
                           plan.work = RotateWork(*rotate);
                           plan.losslessTurn = TurnOf(*rotate);
                       } else {
                           const auto direction = std::get<imaging::ops::MirrorDirection>(turn.step);
                           plan.work = MirrorWork(direction);
                           plan.losslessTurn = TurnOf(direction);
                       }
                   },
                   [&](const imaging::ops::DateStampParams& stamp) { plan.work = DateStampWork(stamp); },
                   [&](const SingleWatermark& watermark) { UseSingleWatermark(plan, watermark); },
                   [&](const AdvancedSteps& steps) { UseAdvancedSteps(plan, steps); },
                   [&](const imaging::ops::CropParams& crop) {
                       plan.work = CropWork(crop);
                       // The crop is kept for a lossless crop only when CutsByPosition accepts it.
                       // Other crops leave losslessCrop as it was.
                       if (imaging::ops::CutsByPosition(crop)) plan.losslessCrop = crop;
                   },
                   [&](const imaging::ops::CanvasParams& canvas) { plan.work = CanvasWork(canvas); },
               },
               operation);
}

CheckedRun PlanRun(const RunOperation& operation, const QStringList& sources, const RunOutput& output, RunMode mode,
                   const std::function<void(const RunPlan&)>& beforeFolder) {
    CheckedRun run;
    RunPlan& plan = run.plan;
    UseOperation(plan, operation);
    plan.sources = sources;
    plan.outputFolder = output.folder;
    plan.policy = output.policy;
    plan.collisionPattern = output.collisionPattern;
    plan.formatDefaults = output.formatDefaults;
    plan.photo = output.photo;
    plan.outputSubfolders = output.subfolders;
    // Writing beside the sources only counts when no output folder is given; a folder overrides
    // it.
    plan.outputsBesideSources = output.besideSources && output.folder.isEmpty();
    // Runs after every plan field is set and before any check. An exception thrown here leaves
    // PlanRun before the folder is looked at or created.
    if (beforeFolder) beforeFolder(plan);
    if (plan.outputsBesideSources) {
        // The sources' folders are there; only the pattern is checked.
        run.check = CheckBeforeDryRun(output.policy, output.collisionPattern, QStringLiteral("/"));
        return run;
    }
    // Only a real run uses CheckBeforeRun, which may create a missing folder. A dry run checks
    // without creating anything.
    run.check = mode == RunMode::DryRun ? CheckBeforeDryRun(output.policy, output.collisionPattern, output.folder)
                                        : CheckBeforeRun(output.policy, output.collisionPattern, output.folder);
    return run;
}

}  // namespace tolvane::batch
