#include "core/batch/RunChecks.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane::batch {

RunCheck CheckBeforeRun(settings::OverwritePolicy policy, const QString& collisionPattern, const QString& outputFolder) {
    if (policy == settings::OverwritePolicy::Rename && !collisionPattern.toLower().contains(QLatin1String("%name%")))
        return {RunCheck::CollisionPattern, QString::fromLatin1(kBadCollisionPatternMessage)};
    if (!outputFolder.isEmpty() && QFileInfo(outputFolder).isDir())
        return {};
    // One level only: QDir::mkdir never creates missing parents.
    if (outputFolder.isEmpty() || !QDir().mkdir(outputFolder))
        return {RunCheck::OutputFolder, QString::fromLatin1(kBadOutputFolderMessage)};
    return {};
}

}  // namespace tolvane::batch
