#include "core/batch/RunDecisions.h"

#include "core/common/FileSystem.h"

namespace tolvane::batch {

std::optional<QString> DecideOutputExtension(const RunPlan& plan, const QString& source,
                                             const FormatDefaults& defaults) {
    if (plan.fixedExtension) return *plan.fixedExtension;
    return ResolveOutputExtension(source, defaults);
}

OutputDecision DecideOutput(const RunPlan& plan, const QString& source, const QString& extension,
                            bool claimedByEarlierRow, const PathTaken& claimed) {
    OutputDecision result;
    result.plainPath = ComposeOutputPath(plan.outputFolder, source, extension);
    result.exists = claimedByEarlierRow || PathExists(result.plainPath);
    result.decision =
        ApplyOverwritePolicy(plan.policy, plan.collisionPattern, plan.outputFolder, source, extension, result.exists,
                             [&](const QString& path) { return claimed(path) || PathExistsOnDisk(path); });
    return result;
}

}  // namespace tolvane::batch
