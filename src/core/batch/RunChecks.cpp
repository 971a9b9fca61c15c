#include "core/batch/RunChecks.h"

#include <QDir>
#include <QFileInfo>

#include "core/batch/OutputPaths.h"

namespace tolvane::batch {

namespace {

RunCheck Check(settings::OverwritePolicy policy, const QString& collisionPattern, const QString& outputFolder,
               bool create) {
    if (policy == settings::OverwritePolicy::Rename &&
        (!collisionPattern.toLower().contains(QLatin1String("%name%")) || PatternNamesAFolder(collisionPattern)))
        return {RunCheck::CollisionPattern, QString::fromLatin1(kBadCollisionPatternMessage)};
    if (!outputFolder.isEmpty() && QFileInfo(outputFolder).isDir()) return {};
    const RunCheck refused{RunCheck::OutputFolder, QString::fromLatin1(kBadOutputFolderMessage)};
    if (outputFolder.isEmpty()) return refused;
    // One level only: QDir::mkdir never creates missing parents.
    const QFileInfo folder(outputFolder);
    const bool creatable = create ? QDir().mkdir(outputFolder) : !folder.exists() && folder.absoluteDir().exists();
    return creatable ? RunCheck{} : refused;
}

}  // namespace

RunCheck CheckBeforeRun(settings::OverwritePolicy policy, const QString& collisionPattern,
                        const QString& outputFolder) {
    return Check(policy, collisionPattern, outputFolder, true);
}

RunCheck CheckBeforeDryRun(settings::OverwritePolicy policy, const QString& collisionPattern,
                           const QString& outputFolder) {
    return Check(policy, collisionPattern, outputFolder, false);
}

}  // namespace tolvane::batch
