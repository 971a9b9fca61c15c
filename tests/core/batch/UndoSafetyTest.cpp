// Undo touches only what its run left: the very file kept in the Trash, never a journal
// that a run still writes, never the files of a journal that cannot be read, and a journal
// that could not be written does not stand in the way of older runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>

#include "ScriptedHost.h"
#include "core/batch/ImageSteps.h"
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
using tolvane::test::WriteBytes;

class UndoSafety : public testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path();
        journals_ = root_ + "/journals";
        trash_ = root_ + "/Trash";
        QDir(root_).mkpath("photos");
        QDir(root_).mkpath("elsewhere");
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(12, 8, 1), root_ + "/photo.png");
    }
    // Writes photo.png over photos/photo.png, keeping the old one in the Trash.
    void replacePhoto() {
        RunJournal journal(QStringLiteral("mirror"), true, journals_, trash_);
        RunPlan plan;
        plan.sources << root_ + "/photo.png";
        plan.outputFolder = root_ + "/photos";
        plan.policy = settings::OverwritePolicy::Overwrite;
        plan.work = MirrorWork(imaging::ops::MirrorDirection::Vertical);
        plan.journal = &journal;
        ScriptedHost host(root_);
        RunControl control;
        RunBatch(plan, control, host);
        journal.save();
        ASSERT_EQ(host.statuses, QStringList({"Done"}));
    }
    QStringList undo() {
        QStringList lines;
        for (const UndoStep& step : UndoLastRun(journals_, trash_).steps)
            lines << UndoOutcomeText(step.outcome) + " " + step.path.mid(root_.size()) + " " +
                         QString(step.detail).replace(root_, QString());
        return lines;
    }
    QString onlyJournal() const {
        const QStringList names = FilesIn(journals_);
        return names.size() == 1 ? journals_ + "/" + names[0] : QString();
    }

    QTemporaryDir dir_;
    QString root_, journals_, trash_;
};

// The user empties the Trash and then trashes another photo.png: undo must not put that one
// over the run's output. Nor may a journal lead undo to a file outside the Trash.
TEST_F(UndoSafety, RestoresOnlyTheFileItKept) {
    WriteBytes(root_ + "/photos/photo.png", "the user's photo");
    replacePhoto();
    const QByteArray output = ReadBytes(root_ + "/photos/photo.png");
    for (const QString folder : {"/files", "/info"})
        for (const QString& name : FilesIn(trash_ + folder)) QFile::remove(trash_ + folder + "/" + name);
    WriteBytes(root_ + "/elsewhere/photo.png", "another photo");
    const TrashedFile other = KeepInTrash(root_ + "/elsewhere/photo.png", trash_);
    QFile::remove(root_ + "/elsewhere/photo.png");
    ASSERT_EQ(other.file, trash_ + "/files/photo.png");

    EXPECT_EQ(undo(), QStringList({"Refused /photos/photo.png /Trash/files/photo.png in the Trash is not the file it "
                                   "replaced"}));
    EXPECT_EQ(ReadBytes(root_ + "/photos/photo.png"), output);
    EXPECT_EQ(ReadBytes(other.file), "another photo");
    EXPECT_TRUE(QFileInfo::exists(other.info));

    // The journal edited to name a file outside the Trash.
    const QString path = onlyJournal();
    QJsonObject journal = QJsonDocument::fromJson(ReadBytes(path)).object();
    QJsonArray entries = journal["entries"].toArray();
    QJsonObject entry = entries[0].toObject();
    WriteBytes(root_ + "/elsewhere/secret.png", "not the run's");
    entry["trashFile"] = root_ + "/elsewhere/secret.png";
    entries[0] = entry;
    journal["entries"] = entries;
    WriteBytes(path, QJsonDocument(journal).toJson());
    EXPECT_EQ(undo(), QStringList({"Refused /photos/photo.png the journal names a kept file outside the Trash "
                                   "(/elsewhere/secret.png)"}));
    EXPECT_EQ(ReadBytes(root_ + "/elsewhere/secret.png"), "not the run's");
    EXPECT_EQ(ReadBytes(root_ + "/photos/photo.png"), output);
}

// An undo while the run still writes its journal is refused; once the run is over it takes
// back the whole run.
TEST_F(UndoSafety, ARunningRunIsNotTakenBack) {
    auto journal = std::make_unique<RunJournal>(QStringLiteral("convert"), false, journals_, trash_);
    for (const QString name : {"one.png", "two.png"}) {
        const QString target = root_ + "/photos/" + name;
        journal->beforeWrite(target, false);
        WriteBytes(target, "output");
        journal->written(target);
        if (name == QLatin1String("one.png")) {
            try {
                UndoLastRun(journals_, trash_);
                ADD_FAILURE() << "undo took back a run that is still going";
            } catch (const FileError& e) {
                EXPECT_TRUE(e.message().contains("still going")) << e.message().toStdString();
            }
        }
    }
    journal->save();
    journal.reset();
    EXPECT_EQ(undo(), QStringList({"Removed /photos/two.png ", "Removed /photos/one.png "}));
    EXPECT_EQ(FilesIn(root_ + "/photos"), QStringList());
}

// A journal the full disk left empty, and one of garbage, are set aside with a note; the run
// before them is taken back.
TEST_F(UndoSafety, UnreadableJournalsAreSetAside) {
    WriteBytes(root_ + "/photos/photo.png", "the user's photo");
    replacePhoto();
    WriteBytes(journals_ + "/99990101-000000000-0000000001-0000.json", "");
    WriteBytes(journals_ + "/99990101-000000000-0000000002-0000.json", "\x01garbage");
    EXPECT_EQ(LastRunToUndo(journals_), "mirror");

    const UndoReport report = UndoLastRun(journals_, trash_);
    EXPECT_EQ(report.command, "mirror");
    ASSERT_EQ(report.steps.size(), 1u);
    EXPECT_EQ(report.steps[0].outcome, UndoStep::Outcome::Restored);
    EXPECT_EQ(ReadBytes(root_ + "/photos/photo.png"), "the user's photo");
    ASSERT_EQ(report.notes.size(), 2);
    EXPECT_TRUE(report.notes[0].contains("0000000002-0000.json cannot be read")) << report.notes[0].toStdString();
    EXPECT_TRUE(
        report.notes[1].contains("moved aside as " + journals_ + "/99990101-000000000-0000000001-0000.json.damaged"))
        << report.notes[1].toStdString();
    EXPECT_EQ(FilesIn(journals_), QStringList({"99990101-000000000-0000000001-0000.json.damaged",
                                               "99990101-000000000-0000000002-0000.json.damaged"}));
}

// A data folder that takes no byte: the run leaves no empty journal behind, and save() says
// the journal could not be written.
TEST_F(UndoSafety, AJournalThatCannotBeWrittenLeavesNoEmptyFile) {
    RunJournal journal(QStringLiteral("rename"), false, journals_, trash_);
    QDir().mkpath(journals_);
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = old;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    journal.renamed(root_ + "/photo.png", root_ + "/picture.png");
    EXPECT_THROW(journal.save(), FileError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(FilesIn(journals_), QStringList());
}

}  // namespace
}  // namespace tolvane::batch
