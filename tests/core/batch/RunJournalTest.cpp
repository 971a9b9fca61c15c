// Taking a run back: the journal of what a run created, replaced and renamed, the Trash that
// keeps replaced files, and undo.

#include <gtest/gtest.h>
#include <sys/file.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include "ScriptedHost.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/RenameByPattern.h"
#include "core/batch/RunEngine.h"
#include "core/batch/RunJournal.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using test::ScriptedHost;
using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::Snapshot;
using tolvane::test::WriteBytes;

class Undo : public testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path();
        work_ = root_ + "/job";
        journals_ = root_ + "/journals";
        trash_ = root_ + "/Trash";
        QDir(root_).mkpath("job/in");
        QDir(root_).mkpath("job/out");
        for (int seed : {1, 2, 3}) picture(work_ + QStringLiteral("/in/%1.png").arg(seed), seed);
    }
    void picture(const QString& path, int seed) {
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(12, 8, seed), path);
    }
    // Mirrors the listed sources into job/out, overwriting, journalled.
    QStringList mirror(const QStringList& names, bool keepInTrash) {
        RunJournal journal(QStringLiteral("mirror"), keepInTrash, journals_, trash_);
        RunPlan plan;
        for (const QString& name : names) plan.sources << work_ + "/in/" + name;
        plan.outputFolder = work_ + "/out";
        plan.policy = settings::OverwritePolicy::Overwrite;
        plan.work = MirrorWork(imaging::ops::MirrorDirection::Vertical);
        plan.journal = &journal;
        ScriptedHost host(root_);
        RunControl control;
        RunBatch(plan, control, host);
        journal.save();
        return host.statuses;
    }
    QStringList undo() {
        QStringList lines;
        for (const UndoStep& step : UndoLastRun(journals_, trash_).steps)
            lines << UndoOutcomeText(step.outcome) + " " + step.path.mid(root_.size()) + " " + step.detail;
        return lines;
    }

    QTemporaryDir dir_;
    QString root_, work_, journals_, trash_;
};

// A run that creates, replaces, and writes one output twice; then a rename run. Undoing both
// gives back the folder byte for byte, and the Trash is empty again.
TEST_F(Undo, TakesBackCreationsReplacementsAndRenames) {
    picture(work_ + "/out/1.png", 9);
    const auto before = Snapshot(work_);
    ASSERT_EQ(mirror({"1.png", "2.png", "2.png"}, true), QStringList({"Done", "Done", "Done"}));
    ASSERT_EQ(FilesIn(trash_ + "/info").size(), 2);  // the old 1.png, and the first 2.png
    const QByteArray info = ReadBytes(trash_ + "/info/1.png.trashinfo");
    EXPECT_TRUE(
        info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(work_ + "/out/1.png", "/") + "\nDeletionDate="))
        << info.toStdString();

    {
        RunJournal journal(QStringLiteral("rename"), false, journals_, trash_);
        RenamePlan plan;
        plan.sources = {work_ + "/in/3.png"};
        plan.pattern = [] { return QStringLiteral("Photo(*).(Extension)"); };
        plan.journal = &journal;
        ScriptedHost host(root_);
        RunControl control;
        RunRename(plan, control, host);
        journal.save();
        ASSERT_EQ(FilesIn(work_ + "/in"), QStringList({"1.png", "2.png", "Photo1.png"}));
    }

    EXPECT_EQ(undo(), QStringList({"Renamed-back /job/in/Photo1.png " + work_ + "/in/3.png"}));
    EXPECT_EQ(undo(), QStringList({"Restored /job/out/2.png ", "Removed /job/out/2.png ", "Restored /job/out/1.png "}));
    EXPECT_EQ(Snapshot(work_), before);
    EXPECT_TRUE(FilesIn(trash_ + "/files").isEmpty());
    EXPECT_TRUE(FilesIn(trash_ + "/info").isEmpty());
    EXPECT_FALSE(UndoLastRun(journals_, trash_).found);
}

// A file changed since the run is left alone and reported, the rest is taken back, and the
// journal keeps the refused file for a later try. Without the Trash a replaced file cannot
// come back, so its new content stays.
TEST_F(Undo, RefusesFilesChangedSinceAndReplacedFilesNotKept) {
    picture(work_ + "/out/1.png", 9);
    const QByteArray old = ReadBytes(work_ + "/out/1.png");
    ASSERT_EQ(mirror({"1.png", "2.png"}, true), QStringList({"Done", "Done"}));
    WriteBytes(work_ + "/out/2.png", "edited by the user");
    EXPECT_EQ(undo(), QStringList({"Refused /job/out/2.png it has changed since the run", "Restored /job/out/1.png "}));
    EXPECT_EQ(ReadBytes(work_ + "/out/2.png"), "edited by the user");
    EXPECT_EQ(ReadBytes(work_ + "/out/1.png"), old);
    EXPECT_EQ(undo(), QStringList({"Refused /job/out/2.png it has changed since the run"}));

    QDir(journals_).removeRecursively();
    ASSERT_EQ(mirror({"1.png"}, false), QStringList({"Done"}));
    const QByteArray mirrored = ReadBytes(work_ + "/out/1.png");
    EXPECT_EQ(undo(), QStringList({"Refused /job/out/1.png the file it replaced was not kept in the Trash"}));
    EXPECT_EQ(ReadBytes(work_ + "/out/1.png"), mirrored);
    EXPECT_TRUE(FilesIn(trash_ + "/files").isEmpty());
}

// A run given relative names is taken back from any working folder.
TEST_F(Undo, WorksFromAnotherWorkingFolder) {
    const QString saved = QDir::currentPath();
    QDir::setCurrent(work_);
    RunJournal journal(QStringLiteral("rename"), false, journals_, trash_);
    ASSERT_TRUE(RenameWithoutReplacing("in/1.png", "in/one.png"));
    journal.renamed("in/1.png", "in/one.png");
    journal.save();
    QDir::setCurrent(root_);
    EXPECT_EQ(undo(), QStringList({"Renamed-back /job/in/one.png " + work_ + "/in/1.png"}));
    QDir::setCurrent(saved);
    EXPECT_EQ(FilesIn(work_ + "/in"), QStringList({"1.png", "2.png", "3.png"}));
}

TEST_F(Undo, KeepsTheLastTwentyJournals) {
    for (int i = 0; i < kKeptJournals + 3; ++i) {
        RunJournal journal(QStringLiteral("rename"), false, journals_, trash_);
        journal.renamed(work_ + "/in/x" + QString::number(i), work_ + "/in/1.png");
        journal.save();
    }
    const QStringList kept = QDir(journals_).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), kKeptJournals);
    // The newest stays: undo tries the last rename recorded.
    const UndoReport report = UndoLastRun(journals_, trash_);
    ASSERT_EQ(report.steps.size(), 1u);
    EXPECT_EQ(report.steps[0].detail, work_ + "/in/x" + QString::number(kKeptJournals + 2));
}

// A journal begun by a run killed before naming it is cleared by a later run once it is
// surely abandoned; one still held by its run stays.
TEST_F(Undo, AbandonedJournalBeginningsAreCleared) {
    QDir().mkpath(journals_);
    const QString abandoned = journals_ + "/20260101-000000000-0000000001-0000.json.part";
    const QString held = journals_ + "/20260101-000000000-0000000002-0000.json.part";
    WriteBytes(abandoned, "{\"command\"");
    WriteBytes(held, "{\"command\"");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& path : {abandoned, held}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);

    mirror({"1.png"}, false);
    EXPECT_FALSE(QFile::exists(abandoned));
    EXPECT_TRUE(QFile::exists(held));
}

// Each entry is on disk before the next file is touched, so a run that dies half way (its
// journal never saved) is taken back as far as it went; a last write cut short loses that
// entry alone.
TEST_F(Undo, TheJournalIsOnDiskAsTheRunGoes) {
    {
        RunJournal journal(QStringLiteral("rename"), false, journals_, trash_);
        for (int seed : {1, 2, 3}) {
            const QString from = work_ + QStringLiteral("/in/%1.png").arg(seed);
            const QString to = work_ + QStringLiteral("/in/r%1.png").arg(seed);
            ASSERT_TRUE(RenameWithoutReplacing(from, to));
            journal.renamed(from, to);
            EXPECT_EQ(LastRunToUndo(journals_), "rename") << seed;
        }
    }  // no save(): the process died here
    const QStringList journals = QDir(journals_).entryList(QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    QFile file(journals_ + "/" + journals[0]);
    ASSERT_TRUE(file.resize(file.size() - 10));  // into the last entry

    EXPECT_EQ(undo(), QStringList({"Renamed-back /job/in/r2.png " + work_ + "/in/2.png",
                                   "Renamed-back /job/in/r1.png " + work_ + "/in/1.png"}));
    EXPECT_EQ(FilesIn(work_ + "/in"), QStringList({"1.png", "2.png", "r3.png"}));
    EXPECT_TRUE(LastRunToUndo(journals_).isEmpty());

    // What is not a journal is set aside and told, never taken back.
    WriteBytes(journals_ + "/20000101-000000000-x.json", "not a journal");
    const UndoReport report = UndoLastRun(journals_, trash_);
    EXPECT_FALSE(report.found);
    EXPECT_EQ(report.notes.size(), 1);
}

}  // namespace
}  // namespace tolvane::batch
