// A name pattern makes names inside a folder; one that would reach into another folder is
// refused before a run and never used by one.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ScriptedHost.h"
#include "core/batch/OutputPaths.h"
#include "core/batch/RenameByPattern.h"
#include "core/batch/RunChecks.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::WriteBytes;

// Each pattern would place the name outside the output folder: in an ancestor, in a subfolder, or
// with ".." after it.
TEST(PatternFolder, CollisionPatternsNamingAFolderAreRefused) {
    QTemporaryDir dir;
    const QString out = dir.path() + "/a/b/out";
    QDir().mkpath(out);
    // Because x.png already exists, Rename has to apply the collision pattern to it.
    WriteBytes(out + "/x.png", "taken");
    for (const QString pattern : {"../../escaped_%Name%", "sub/%Name%", "%Name%/.."}) {
        const RunCheck check = CheckBeforeRun(settings::OverwritePolicy::Rename, pattern, out);
        EXPECT_EQ(check.failedField, RunCheck::CollisionPattern) << pattern.toStdString();
        // A plan made without the check still writes nothing elsewhere.
        const OverwriteDecision decision =
            ApplyOverwritePolicy(settings::OverwritePolicy::Rename, pattern, out, "/in/x.png", ".png", true);
        EXPECT_EQ(decision.kind, OverwriteDecision::Skip) << pattern.toStdString();
    }
    // Dots that are not next to a separator stay part of the name and pass.
    EXPECT_TRUE(CheckBeforeRun(settings::OverwritePolicy::Rename, "..%Name%..", out).passed());
}

TEST(PatternFolder, RenamePatternsNamingAFolderFailTheFiles) {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/a/b");
    const QString photo = dir.path() + "/a/b/photo.png";
    WriteBytes(photo, "photo");
    // An empty problem text means the pattern is accepted.
    EXPECT_FALSE(RenamePatternProblem("../../moved(*)").isEmpty());
    EXPECT_TRUE(RenamePatternProblem("..moved(*)..(Extension)").isEmpty());

    RenamePlan plan;
    plan.sources << photo;
    plan.pattern = [] { return QStringLiteral("../../moved(*)"); };
    test::ScriptedHost host(dir.path());
    RunControl control;
    // This run never calls the check, yet the row fails. The photo stays where it was and nothing
    // appears at the top of the temporary folder.
    const RunSummary summary = RunRename(plan, control, host);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(host.statuses, QStringList({"Failed"}));
    EXPECT_EQ(FilesIn(dir.path() + "/a/b"), QStringList({"photo.png"}));
    EXPECT_EQ(FilesIn(dir.path()), QStringList());
}

}  // namespace
}  // namespace tolvane::batch
