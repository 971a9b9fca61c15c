// Rename by pattern: the number counts the list position across folders, every file keeps
// its own extension, and an existing name is never replaced.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ScriptedHost.h"
#include "core/batch/RenameByPattern.h"
#include "core/batch/RunForecast.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using test::ScriptedHost;

// "(*)" marks the number. The prefix is the text before the first "(*)". The suffix is the rest,
// with its last '.' and everything after it dropped, so "a(*)b(*)c.x.y" gives "b(*)c.x".
TEST(RenamePattern, SplitsIntoPrefixAndSuffix) {
    struct Case {
        const char* pattern;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"Image(*).(Extension)", "Image", ""}, {"Trip_(*)_2009.(Extension)", "Trip_", "_2009"},
        {"Holiday(*)", "Holiday", ""},         {"a(*)b(*)c.x.y", "a", "b(*)c.x"},
        {"Photo.(Extension)", "", "Photo"},  // no "(*)": the whole pattern follows the number
    };
    for (const Case& c : cases) {
        const RenamePatternParts parts = SplitRenamePattern(c.pattern);
        EXPECT_EQ(parts.prefix, c.prefix) << c.pattern;
        EXPECT_EQ(parts.suffix, c.suffix) << c.pattern;
    }
    // Row 0 gets number 1. The file stays in its own folder and keeps its ".jpg".
    EXPECT_EQ(RenamedPath("/a/x.jpg", 0, "Trip_(*)_2009.(Extension)"), "/a/Trip_1_2009.jpg");
    // The example names are numbered 1 to 3 and take the sample's extension, keeping its upper
    // case.
    EXPECT_EQ(RenameExamples("Image(*).(Extension)", "x.JPG"), QStringList({"Image1.JPG", "Image2.JPG", "Image3.JPG"}));
}

TEST(RenameRun, NumbersAcrossFoldersAndNeverReplacesAFile) {
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath("a");
    QDir(root).mkpath("b");
    // "b/Image4.bmp" exists but is not listed. Row 3, w.bmp, would be numbered 4, so it collides
    // with that file.
    for (const char* name : {"a/x.jpg", "a/y.PNG", "b/z.gif", "b/w.bmp", "b/Image4.bmp"})
        tolvane::test::WriteBytes(root + "/" + name, name);
    RenamePlan plan;
    plan.sources = QStringList{root + "/a/x.jpg", root + "/a/y.PNG", root + "/b/z.gif", root + "/b/w.bmp"};
    int patternReads = 0;
    // The pattern is a callback. It is read once per row, which gives four reads for four rows.
    plan.pattern = [&] {
        ++patternReads;
        return QStringLiteral("Image(*).(Extension)");
    };
    RunControl control;
    ScriptedHost host(root);
    const RunSummary summary = RunRename(plan, control, host);

    EXPECT_EQ(patternReads, 4);
    EXPECT_EQ(tolvane::test::FilesIn(root + "/a"), QStringList({"Image1.jpg", "Image2.PNG"}));
    EXPECT_EQ(tolvane::test::FilesIn(root + "/b"), QStringList({"Image3.gif", "Image4.bmp", "w.bmp"}));
    EXPECT_EQ(tolvane::test::ReadBytes(root + "/b/Image4.bmp"), "b/Image4.bmp");  // untouched
    // The bytes confirm that y.PNG itself was moved, and that its upper-case extension was kept.
    EXPECT_EQ(tolvane::test::ReadBytes(root + "/a/Image2.PNG"), "a/y.PNG");
    EXPECT_EQ(host.statuses, QStringList({"Done", "Done", "Done", "Skipped"}));
    EXPECT_EQ(summary.done, 3);
    EXPECT_EQ(summary.skipped, 1);
}

TEST(RenameRun, StopAndAMissingFile) {
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"p.jpg", "q.jpg", "r.jpg"}) tolvane::test::WriteBytes(root + "/" + name, name);
    RenamePlan plan;
    plan.sources = QStringList{root + "/p.jpg", root + "/gone.jpg", root + "/q.jpg", root + "/r.jpg"};
    plan.pattern = [] { return QStringLiteral("N(*)"); };
    RunControl control;
    ScriptedHost host(root);
    RunSummary summary = RunRename(plan, control, host);
    // Without keepGoing, the missing file ends the run as Failed. q.jpg and r.jpg are never
    // touched, and one message names the missing file.
    EXPECT_EQ(host.statuses, QStringList({"Done", "Failed"}));
    EXPECT_EQ(summary.end, RunEnd::Failed);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains("gone.jpg"));

    // With keepGoing the failure does not end the run. The stop is requested after row 1, so row 2
    // (r.jpg) is not reached.
    plan.keepGoing = true;
    plan.sources = QStringList{root + "/gone.jpg", root + "/q.jpg", root + "/r.jpg"};
    ScriptedHost second(root);
    second.onRowHandled = [&](int row) {
        if (row == 1) control.stop();
    };
    summary = RunRename(plan, control, second);
    EXPECT_EQ(second.statuses, QStringList({"Failed", "Done"}));
    EXPECT_EQ(summary.notReached, 1);
    // q.jpg is row 1 and takes number 2, so the failed row still uses up number 1. N1.jpg is p.jpg
    // from the first run.
    EXPECT_EQ(tolvane::test::FilesIn(root), QStringList({"N1.jpg", "N2.jpg", "r.jpg"}));
}

// The forecast of a rename run is what the run then does: a name an earlier row gives up is
// free, a file that has its new name already stays (Done), an unlisted file of the new name
// makes the row skip.
TEST(RenameRun, TheForecastIsWhatTheRunDoes) {
    QTemporaryDir dir;
    const QString root = dir.path();
    // The rows play out as follows. Row 0, "Image2.jpg", becomes Image1 and frees Image2 for row
    // 1, x.jpg. Row 2 already has its new name, Image3. Row 3, y.jpg, meets the unlisted
    // "Image4.jpg".
    for (const char* name : {"Image2.jpg", "x.jpg", "Image3.jpg", "y.jpg", "Image4.jpg"})
        tolvane::test::WriteBytes(root + "/" + name, name);
    RenamePlan plan;
    plan.sources = QStringList{root + "/Image2.jpg", root + "/x.jpg", root + "/Image3.jpg", root + "/y.jpg"};
    plan.pattern = [] { return QStringLiteral("Image(*).(Extension)"); };
    const RunForecast forecast = ForecastRename(plan);
    // Making the forecast changes nothing on disk.
    EXPECT_EQ(tolvane::test::FilesIn(root), QStringList({"Image2.jpg", "Image3.jpg", "Image4.jpg", "x.jpg", "y.jpg"}));

    RunControl control;
    ScriptedHost host(root);
    RunRename(plan, control, host);
    ASSERT_EQ(forecast.rows.size(), 4u);
    const QStringList expected{"Done", "Done", "Done", "Skipped"};
    EXPECT_EQ(host.statuses, expected);
    for (int row = 0; row < 4; ++row) {
        const ForecastRow& planned = forecast.rows[static_cast<size_t>(row)];
        // Rows that end Done are forecast as Rename, and Skipped rows as Skip. Every row's planned
        // output is "Image" followed by its row number plus one.
        EXPECT_EQ(planned.action, expected[row] == "Done" ? ForecastRow::Action::Rename : ForecastRow::Action::Skip)
            << row;
        EXPECT_EQ(planned.output, root + QStringLiteral("/Image%1.jpg").arg(row + 1)) << row;
    }
    // Image2.jpg now holds x.jpg's bytes, which shows that row 1 used the name row 0 gave up.
    EXPECT_EQ(tolvane::test::ReadBytes(root + "/Image2.jpg"), "x.jpg");
}

}  // namespace
}  // namespace tolvane::batch
