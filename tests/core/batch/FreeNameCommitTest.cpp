// A name the run found free may be taken by someone else while the file is encoded. Only a
// decision to replace writes over it; any other decision is taken again, and the file that
// appeared is never lost.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ScriptedHost.h"
#include "core/batch/RunEngine.h"
#include "core/batch/RunJournal.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using settings::OverwritePolicy;
using test::ScriptedHost;
using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

// One scenario: files placed in out/ before the run, the file that appears in out/ during
// encoding, the scripted overwrite answers, and the expected row status, output name and undo
// report.
struct Case {
    const char* name;
    OverwritePolicy policy;
    QStringList onDiskBefore;  // in out/, before the run
    QString appears;           // created in out/ while the file is encoded
    std::deque<OverwriteAnswer> answers;
    QString status;    // of the row
    QString written;   // the file of ours in out/, empty when none
    QStringList undo;  // what undo then reports
};

// Each instantiation is named after its Case::name.
class FreeNameCommit : public testing::TestWithParam<Case> {};

TEST_P(FreeNameCommit, AFileThatAppearsIsNeverReplacedUnlessTheRunReplaces) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath("out");
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(12, 8, 1), root + "/a.png");
    for (const QString& name : c.onDiskBefore) WriteBytes(root + "/out/" + name, "before");

    RunJournal journal(QStringLiteral("convert"), true, root + "/journals", root + "/Trash");
    RunPlan plan;
    plan.sources << root + "/a.png";
    plan.outputFolder = root + "/out";
    plan.policy = c.policy;
    plan.journal = &journal;
    // The hook writes "theirs" at c.appears once our file is encoded, so a name that was free is
    // taken before our output is committed.
    plan.afterEncode = [&](std::FILE*) { WriteBytes(root + "/out/" + c.appears, "theirs"); };
    ScriptedHost host(root);
    // These are the host's replies when the run asks about replacing; only the Query cases supply
    // one.
    host.overwriteAnswers = c.answers;
    RunControl control;
    RunBatch(plan, control, host);
    // The journal is saved first so that UndoLastRun finds this run's record under root/journals.
    journal.save();

    EXPECT_EQ(host.statuses, QStringList({c.status}));
    // Their bytes survive exactly when our output went to another name. With Rename, ours is
    // a_New.png and a.png still reads "theirs"; with Overwrite, ours is a.png.
    EXPECT_EQ(ReadBytes(root + "/out/" + c.appears) == "theirs", c.written != c.appears);
    // The expected listing is the earlier files, the file that appeared, and our output if its
    // name is new. For RenameTakesTheNextCollisionName that is a.png, a_New.png and a_New_New.png.
    QStringList expected = c.onDiskBefore;
    expected << c.appears;
    if (!c.written.isEmpty() && !expected.contains(c.written)) expected << c.written;
    expected.sort();
    EXPECT_EQ(FilesIn(root + "/out"), expected);
    if (!c.written.isEmpty()) {
        // Our output must decode to the source's 12 x 8 picture.
        EXPECT_EQ(imaging::LoadImageByExtension(root + "/out/" + c.written).size(), QSize(12, 8));
    }

    QStringList undone;
    // Each step is shown as its outcome text and its path relative to root, e.g. "Removed
    // out/a_New.png".
    for (const UndoStep& step : UndoLastRun(root + "/journals", root + "/Trash").steps)
        undone << UndoOutcomeText(step.outcome) + " " + QDir(root).relativeFilePath(step.path);
    EXPECT_EQ(undone, c.undo);
    // After undo, their file holds "theirs" in every case: the replacing cases restore it from the
    // Trash.
    EXPECT_EQ(ReadBytes(root + "/out/" + c.appears), "theirs");
}

// Skipping writes nothing and leaves nothing to undo. Rename appends _New until the name is free,
// and undo removes our file.
INSTANTIATE_TEST_SUITE_P(
    Policies, FreeNameCommit,
    testing::Values(
        Case{"SkipSkips", OverwritePolicy::Ignore, {}, "a.png", {}, "Skipped", "", {}},
        Case{"RenameTakesTheCollisionName",
             OverwritePolicy::Rename,
             {},
             "a.png",
             {},
             "Done",
             "a_New.png",
             {"Removed out/a_New.png"}},
        Case{"RenameTakesTheNextCollisionName",
             OverwritePolicy::Rename,
             {"a.png"},
             "a_New.png",
             {},
             "Done",
             "a_New_New.png",
             {"Removed out/a_New_New.png"}},
        Case{"QueryAsksThenSkips", OverwritePolicy::Query, {}, "a.png", {OverwriteAnswer::No}, "Skipped", "", {}},
        Case{"QueryAsksThenReplacesKeepingTheirsInTheTrash",
             OverwritePolicy::Query,
             {},
             "a.png",
             {OverwriteAnswer::Yes},
             "Done",
             "a.png",
             {"Restored out/a.png"}},
        Case{
            "OverwriteReplaces", OverwritePolicy::Overwrite, {}, "a.png", {}, "Done", "a.png", {"Restored out/a.png"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane::batch
