// The per-file rules every run shares: progress, elapsed time, output extension, output
// path, overwrite policy and the checks before a run.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "core/batch/OutputPaths.h"
#include "core/batch/RunChecks.h"
#include "core/batch/RunProgress.h"

namespace tolvane::batch {
namespace {

using settings::OverwritePolicy;

// Every expected value here equals index × 100 / (rows − 1), rounded half to even. For example,
// index 1 of 9 gives 100 / 8 = 12.5, which becomes 12, and index 3 of 9 gives 37.5, which becomes
// 38.
TEST(RunProgress, PercentUsesTheIndexJustHandledAndRoundsHalvesToEven) {
    struct Case {
        int index, rows, percent;
    };
    const Case cases[] = {
        {0, 1, 100},  // one row: straight to 100, no division by zero
        {0, 2, 0},   {1, 2, 100}, {0, 3, 0}, {1, 3, 50}, {2, 3, 100}, {1, 9, 12},  // 12.5 goes to the even 12
        {3, 9, 38},                                                                // 37.5 goes to the even 38
        {1, 7, 17},                                                                // 16.67
    };
    // Streaming the index and row count into the failure message shows which case failed, since
    // all cases share one assertion.
    for (const Case& c : cases) EXPECT_EQ(ProgressPercent(c.index, c.rows), c.percent) << c.index << " of " << c.rows;
}

TEST(RunProgress, ElapsedTimeHasNoLeadingZeros) {
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds. Each part is printed without padding.
    EXPECT_EQ(ElapsedTimeText(3725), "1:2:5");
    EXPECT_EQ(ElapsedTimeText(0), "0:0:0");
    EXPECT_EQ(ElapsedTimeText(125), "0:2:5");
    // The two ticks run back to back, so the expected "0:0:2" can only come from counting ticks,
    // not from measuring wall-clock time.
    ElapsedTicker ticker;
    ticker.tick();
    EXPECT_EQ(ticker.tick(), "0:0:2");
}

TEST(OutputPaths, ExtensionIsTheSourcesOwnOrTheDefaultOrAQuestion) {
    // With no default given, a source that has an extension keeps it unchanged, including its
    // upper case.
    EXPECT_EQ(ResolveOutputExtension("/in/photo.JPG", {}), ".JPG");
    EXPECT_EQ(ResolveOutputExtension("/in/Scan.PSD", {".png", true}), ".png");
    // When the default's second member is false, no extension is resolved, even though a default
    // extension is present. The caller then has to ask.
    EXPECT_FALSE(ResolveOutputExtension("/in/Scan.PSD", {".png", false}));
    // A source without any extension also yields no answer.
    EXPECT_FALSE(ResolveOutputExtension("/in/noext", {}));
    EXPECT_EQ(FormatQueryLabel("/in/Scan.PSD"), "\".psd\"");
    // The dot in the folder name "/in.d" does not count as an extension, so the label is an empty
    // pair of quotes.
    EXPECT_EQ(FormatQueryLabel("/in.d/noext"), "\"\"");
}

TEST(OutputPaths, PathIsFolderBaseNameAndExtension) {
    EXPECT_EQ(ComposeOutputPath("/out", "/in/photo.JPG", ".JPG"), "/out/photo.JPG");
    // A trailing slash on the folder does not produce a doubled separator.
    EXPECT_EQ(ComposeOutputPath("/out/", "/in/photo.JPG", ".JPG"), "/out/photo.JPG");
    // Only the last suffix of the base name is replaced, so "archive.tar.gz" becomes "archive.tar"
    // plus ".bmp".
    EXPECT_EQ(ComposeOutputPath("/out", "/in/archive.tar.gz", ".bmp"), "/out/archive.tar.bmp");
    // An empty extension drops the source's extension entirely.
    EXPECT_EQ(ComposeOutputPath("/out", "/in/a.jpg", ""), "/out/a");
}

// The prefix is the text before the first '%' and the suffix is the text after the second '%'. The
// token between them may be in any case.
TEST(OutputPaths, CollisionPatternAffixes) {
    struct Case {
        const char* pattern;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"%Name%_New", "", "_New"},  {"IMG_%name%", "IMG_", ""}, {"a%name%b%c", "a", "b%c"},  // after the second '%'
        {"pre%post", "pre", "post"},                                                          // one '%': after it
        {"plain", "", "plain"},                                                               // none: the whole pattern
    };
    for (const Case& c : cases) {
        const CollisionAffixes affixes = SplitCollisionPattern(c.pattern);
        EXPECT_EQ(affixes.prefix, c.prefix) << c.pattern;
        EXPECT_EQ(affixes.suffix, c.suffix) << c.pattern;
    }
}

TEST(OutputPaths, OverwritePolicyOnAnExistingFile) {
    struct Case {
        OverwritePolicy policy;
        bool exists;
        OverwriteDecision::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {OverwritePolicy::Query, false, OverwriteDecision::Write, "/out/a.jpg"},
        {OverwritePolicy::Ignore, false, OverwriteDecision::Write, "/out/a.jpg"},
        {OverwritePolicy::Query, true, OverwriteDecision::Ask, "/out/a.jpg"},
        {OverwritePolicy::Overwrite, true, OverwriteDecision::Write, "/out/a.jpg"},
        {OverwritePolicy::None, true, OverwriteDecision::Write, "/out/a.jpg"},
        {OverwritePolicy::Rename, true, OverwriteDecision::Write, "/out/a_New.jpg"},
        {OverwritePolicy::Ignore, true, OverwriteDecision::Skip, ""},
    };
    for (const Case& c : cases) {
        // Every case uses the same collision pattern. Under Rename this gives prefix "" and suffix
        // "_New", so "a" plus "_New" plus ".jpg" becomes "/out/a_New.jpg".
        const OverwriteDecision d = ApplyOverwritePolicy(c.policy, "%Name%_New", "/out", "/in/a.jpg", ".jpg", c.exists);
        // The policy and the exists flag are streamed as the failure context.
        EXPECT_EQ(d.kind, c.kind) << int(c.policy) << c.exists;
        EXPECT_EQ(d.path, c.path) << int(c.policy) << c.exists;
    }
}

TEST(OutputPaths, RenamingNeverReplacesATakenCollisionName) {
    // The affix is applied again each time a name is taken. "a_New.jpg" is taken, then
    // "a_New_New.jpg" is taken, so the first free name is "a_New_New_New.jpg".
    QSet<QString> taken{"/out/a_New.jpg", "/out/a_New_New.jpg"};
    const auto isTaken = [&](const QString& path) { return taken.contains(path); };
    OverwriteDecision d =
        ApplyOverwritePolicy(OverwritePolicy::Rename, "%Name%_New", "/out", "/in/a.jpg", ".jpg", true, isTaken);
    EXPECT_EQ(d.kind, OverwriteDecision::Write);
    EXPECT_EQ(d.path, "/out/a_New_New_New.jpg");
    // Nothing free within reach: the row is skipped rather than replacing a file.
    d = ApplyOverwritePolicy(OverwritePolicy::Rename, "%Name%_New", "/out", "/in/a.jpg", ".jpg", true,
                             [](const QString&) { return true; });
    EXPECT_EQ(d.kind, OverwriteDecision::Skip);
}

TEST(RunChecks, PatternOnlyUnderRenameAndFolderOneLevelDeep) {
    QTemporaryDir dir;
    const QString root = dir.path();
    // The collision-pattern token is matched without regard to case, so "%NAME%" passes. "%Nme%"
    // is not recognised and fails.
    EXPECT_EQ(CheckBeforeRun(OverwritePolicy::Rename, "%NAME%_x", root).failedField, RunCheck::None);
    const RunCheck badPattern = CheckBeforeRun(OverwritePolicy::Rename, "%Nme%_New", root);
    EXPECT_EQ(badPattern.failedField, RunCheck::CollisionPattern);
    EXPECT_EQ(badPattern.message, "Please enter a correct new output name pattern.");
    // The collision pattern is checked only under Rename, so "junk" passes under Query.
    EXPECT_TRUE(CheckBeforeRun(OverwritePolicy::Query, "junk", root).passed());

    // An output folder missing by one level is created by the check itself.
    EXPECT_TRUE(CheckBeforeRun(OverwritePolicy::Query, "", root + "/new").passed());
    EXPECT_TRUE(QFileInfo(root + "/new").isDir());
    // A folder missing by two levels is refused, and neither level is created.
    const RunCheck deep = CheckBeforeRun(OverwritePolicy::Query, "", root + "/missing/deeper");
    EXPECT_EQ(deep.failedField, RunCheck::OutputFolder);
    EXPECT_EQ(deep.message, "Please enter a correct output path.");
    EXPECT_FALSE(QFileInfo::exists(root + "/missing"));
    // An empty output folder is refused as well.
    EXPECT_EQ(CheckBeforeRun(OverwritePolicy::Query, "", "").failedField, RunCheck::OutputFolder);
}

}  // namespace
}  // namespace tolvane::batch
