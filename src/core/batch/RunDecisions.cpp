/*
 * Decides each row's output extension, output folder and overwrite outcome from the plan alone.
 * Both the run engine and the dry run call these functions, so both reach the same answers.
 * DecideOutput composes the plain path in the row's folder and hands the overwrite policy a test
 * for which names are taken.
 */
#include "core/batch/RunDecisions.h"

#include "core/common/FileSystem.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/FormatTable.h"

namespace tolvane::batch {

std::optional<QString> DecideOutputExtension(const RunPlan& plan, const QString& source,
                                             const FormatDefaults& defaults) {
    // A fixed extension wins even over a source whose own format could be written.
    if (plan.fixedExtension) return *plan.fixedExtension;
    return ResolveOutputExtension(source, defaults);
}

bool ReadKeepsAlpha(const RunPlan& plan, const QString& source) {
    // Default-constructed FormatDefaults means only the plan and the source decide here. A row
    // resolved only later is read without transparency.
    const std::optional<QString> extension = DecideOutputExtension(plan, source, FormatDefaults{});
    return extension && imaging::WriterKeepsAlpha(imaging::WriterForFile(*extension));
}

QString OutputFolderOf(const RunPlan& plan, int row) {
    const QString& source = plan.sources[row];
    // An empty output folder means "beside the source" only when the plan asks for that.
    if (plan.outputFolder.isEmpty() && plan.outputsBesideSources) return FolderOf(source);
    // Rows past the end of the subfolder list, or with an empty entry, go straight into the output
    // folder.
    if (row >= plan.outputSubfolders.size() || plan.outputSubfolders[row].isEmpty()) return plan.outputFolder;
    return imaging::EnsureTrailingSeparator(plan.outputFolder) + plan.outputSubfolders[row];
}

OutputDecision DecideOutput(const RunPlan& plan, int row, const QString& extension, bool claimedByEarlierRow,
                            const PathTaken& claimed) {
    const QString& source = plan.sources[row];
    const QString folder = OutputFolderOf(plan, row);
    OutputDecision result;
    result.plainPath = ComposeOutputPath(folder, source, extension);
    result.exists = claimedByEarlierRow || PathExists(result.plainPath);
    result.decision =
        ApplyOverwritePolicy(plan.policy, plan.collisionPattern, folder, source, extension, result.exists,
                             [&](const QString& path) { return claimed(path) || PathExistsOnDisk(path); });
    return result;
}

}  // namespace tolvane::batch
