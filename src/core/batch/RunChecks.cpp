/*
 * Runs both pre-run checks through one shared function. The real run and the dry run differ only
 * in whether a missing output folder is created or just judged creatable.
 */
#include "core/batch/RunChecks.h"

#include "core/batch/OutputPaths.h"
#include "core/common/FileSystem.h"

namespace tolvane::batch {

namespace {

RunCheck Check(settings::OverwritePolicy policy, const QString& collisionPattern, const QString& outputFolder,
               bool create) {
    // The collision pattern is checked only under Rename, and the pattern is lowercased first, so
    // "%NAME%" passes too.
    if (policy == settings::OverwritePolicy::Rename &&
        (!collisionPattern.toLower().contains(QLatin1String("%name%")) || PatternNamesAFolder(collisionPattern)))
        return {RunCheck::CollisionPattern, QString::fromLatin1(kBadCollisionPatternMessage)};
    if (IsFolder(outputFolder)) return {};
    const RunCheck refused{RunCheck::OutputFolder, QString::fromLatin1(kBadOutputFolderMessage)};
    // An empty folder path is refused before FolderOf or MakeFolder ever see it.
    if (outputFolder.isEmpty()) return refused;
    // One level only: missing parents are never created.
    const bool creatable =
        create ? MakeFolder(outputFolder) : !PathExists(outputFolder) && IsFolder(FolderOf(outputFolder));
    return creatable ? RunCheck{} : refused;
}

}  // namespace

RunCheck CheckBeforeRun(settings::OverwritePolicy policy, const QString& collisionPattern,
                        const QString& outputFolder) {
    // Passing true here is what makes the real run create a missing output folder.
    return Check(policy, collisionPattern, outputFolder, true);
}

RunCheck CheckBeforeDryRun(settings::OverwritePolicy policy, const QString& collisionPattern,
                           const QString& outputFolder) {
    return Check(policy, collisionPattern, outputFolder, false);
}

}  // namespace tolvane::batch
