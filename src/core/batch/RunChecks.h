#pragma once
// The two checks before a batch run starts, with the messages the user reads.

#include <QString>

#include "core/settings/OverwritePolicy.h"

namespace tolvane::batch {

inline constexpr const char* kBadCollisionPatternMessage = "Please enter a correct new output name pattern.";
inline constexpr const char* kBadOutputFolderMessage = "Please enter a correct output path.";

struct RunCheck {
    enum Field { None, CollisionPattern, OutputFolder } failedField = None;  // the control to focus
    QString message;
    bool passed() const { return failedField == None; }
};

// Under the Rename policy the pattern must contain "%name%" in any letter case and name no
// other folder (other policies never look at it). The output folder must exist or be creatable as one new
// folder inside an existing parent; it is created here when missing.
RunCheck CheckBeforeRun(settings::OverwritePolicy policy, const QString& collisionPattern, const QString& outputFolder);

// The same checks for a dry run, which creates nothing: a missing output folder passes when
// the run could create it.
RunCheck CheckBeforeDryRun(settings::OverwritePolicy policy, const QString& collisionPattern,
                           const QString& outputFolder);

}  // namespace tolvane::batch
