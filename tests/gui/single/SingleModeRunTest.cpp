// Runs of the single-mode window driven through its controls on real files: what each
// operation writes, the progress display, Pause, Stop, closing, the overwrite question
// and a file that cannot be read.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "SingleModeFixture.h"
#include "core/imaging/ImageFiles.h"
#include "gui/app/TaskList.h"
#include "gui/common/EachFileQuestion.h"
#include "gui/common/ProgressPanel.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::SingleOperation;

QImage Load(const QString& path) { return imaging::LoadImageByExtension(path).convertToFormat(QImage::Format_RGB888); }

// Makes `count` pictures in a fresh folder below `parent`, returns their paths.
QStringList MakePictures(const QString& parent, const QString& folder, int count, int width = 40, int height = 30) {
    QDir(parent).mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(parent).filePath(QStringLiteral("%1/p%2.png").arg(folder).arg(i, 3, 10, QChar('0')));
        MakeTestPicture(width, height, i + 1).save(path, "PNG");
        paths << path;
    }
    return paths;
}

struct OperationCase {
    const char* name;
    SingleOperation operation;
    std::function<void(SingleModeTest&, const QString& pictures)> configure;
    // The result file of a source; empty: the output folder, same name.
    const char* outputExtension;
    // Checks a result against its source.
    std::function<void(const QImage& source, const QImage& result)> check;
};

class SingleModeRunTest : public SingleModeTest {
protected:
    template <typename T>
    T* field(const char* name) {
        return windowControl<T>(name);
    }
};

TEST_F(SingleModeRunTest, EveryOperationWritesItsFilesWithProgressInListOrder) {
    const auto changed = [](const QImage& source, const QImage& result) {
        EXPECT_EQ(result.size(), source.size());
        EXPECT_NE(result, source);
    };
    const std::vector<OperationCase> cases = {
        {"convert", SingleOperation::Convert,
         [](SingleModeTest& t, const QString&) { t.windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(0); },
         ".bmp", [](const QImage& s, const QImage& r) { EXPECT_EQ(r, s); }},
        {"resize", SingleOperation::Resize,
         [](SingleModeTest& t, const QString&) { t.windowControl<QSpinBox>("edtPercentage")->setValue(50); }, nullptr,
         [](const QImage&, const QImage& r) { EXPECT_EQ(r.size(), QSize(20, 15)); }},
        {"rotate", SingleOperation::Rotate,
         [](SingleModeTest& t, const QString&) {
             t.windowControl<QSpinBox>("edtAngle")->setValue(90);
             t.windowControl<QAbstractButton>("rdbClock")->click();
         },
         nullptr,
         [](const QImage& s, const QImage& r) {
             ASSERT_EQ(r.size(), QSize(30, 40));
             EXPECT_EQ(r.pixel(29, 0), s.pixel(0, 0));  // a quarter turn clockwise
         }},
        {"mirror", SingleOperation::Rotate,
         [](SingleModeTest& t, const QString&) { t.windowControl<QAbstractButton>("rdbMirrorH")->click(); }, nullptr,
         [](const QImage& s, const QImage& r) {
             ASSERT_EQ(r.size(), s.size());
             EXPECT_EQ(r.pixel(39, 5), s.pixel(0, 5));
         }},
        {"date and time", SingleOperation::DateTime,
         [](SingleModeTest& t, const QString&) { t.windowControl<QLineEdit>("edtDate")->setText("2009-05-01"); },
         nullptr, changed},
        {"watermark", SingleOperation::Watermark,
         [](SingleModeTest& t, const QString& pictures) {
             const QString mark = QDir(pictures).filePath("mark.png");
             QImage white(10, 10, QImage::Format_RGB888);
             white.fill(Qt::white);
             white.save(mark, "PNG");
             t.windowControl<QLineEdit>("edtMarkBmp")->setText(mark);
             t.windowControl<QSpinBox>("edtTran")->setValue(255);
             t.windowControl<QAbstractButton>("rdbImageCenter")->click();
         },
         nullptr,
         [](const QImage& s, const QImage& r) {
             ASSERT_EQ(r.size(), s.size());
             EXPECT_EQ(r.pixel(20, 15), qRgb(255, 255, 255));  // covered by the centred mark
             EXPECT_EQ(r.pixel(0, 0), s.pixel(0, 0));
         }},
    };
    bool recording = false;
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString::fromLatin1(c.name).replace(' ', '_');
        const QStringList sources = MakePictures(pictures(), folder, 3);
        const QString out = QDir(home()).filePath("out_" + folder);
        form().taskList()->clearEntries();
        open(c.operation, sources);
        if (!recording) {
            recordProgress();
            recording = true;
        }
        progressTexts.clear();
        c.configure(*this, QDir(pictures()).filePath(folder));
        setOutput(out, "rdbOverwrite");  // one level below an existing folder: created
        runToEnd();
        EXPECT_EQ(progressTexts, QStringList({"0%", "50%", "100%"}));
        EXPECT_EQ(statuses(), QStringList({"Done", "Done", "Done"}));
        EXPECT_EQ(windowControl<QLabel>("labFinished")->text(), "3");
        EXPECT_EQ(windowControl<QAbstractButton>("btnCancel2")->text(), "&Done");
        QStringList expectedNames;
        for (const QString& source : sources) {
            const QFileInfo info(source);
            const QString name = c.outputExtension ? info.completeBaseName() + c.outputExtension : info.fileName();
            expectedNames << name;
            c.check(Load(source), Load(QDir(out).filePath(name)));
        }
        EXPECT_EQ(FilesIn(out), expectedNames);
        clickInWindow("btnCancel2");
        EXPECT_FALSE(window().isVisible());
    }
}

TEST_F(SingleModeRunTest, RenameNumbersFilesInTheirFoldersAndNeverReplacesOne) {
    const QStringList sources = MakePictures(pictures(), "rename", 3);
    const QString folder = QDir(pictures()).filePath("rename");
    MakeTestPicture(4, 4).save(QDir(folder).filePath("Trip_2.png"), "PNG");  // the second new name is taken
    open(SingleOperation::Rename, sources);
    EXPECT_FALSE(windowControl<QWidget>("panOutput")->isVisible());
    windowControl<QLineEdit>("edtNewName")->setText("Trip_(*).(Extension)");
    EXPECT_EQ(windowControl<QLabel>("labEg1")->text(), "Trip_1.png");
    EXPECT_EQ(windowControl<QLabel>("labEg3")->text(), "Trip_3.png");
    recordProgress();
    runToEnd();
    EXPECT_EQ(progressTexts, QStringList({"0%", "50%", "100%"}));
    EXPECT_EQ(statuses(), QStringList({"Done", "Skipped", "Done"}));
    EXPECT_EQ(FilesIn(folder), QStringList({"Trip_1.png", "Trip_2.png", "Trip_3.png", "p001.png"}));
    // Renamed entries list their new names; the one left alone keeps its own.
    EXPECT_EQ(form().taskList()->fullPaths(),
              QStringList({QDir(folder).filePath("Trip_1.png"), sources[1], QDir(folder).filePath("Trip_3.png")}));
    EXPECT_EQ(readSetting("Preference", "RenamePattern"), "Trip_(*).(Extension)");
}

// The task list after runs: each entry's Status says what the last run did to it, and after a
// rename the next operation finds every file.
TEST_F(SingleModeRunTest, TheTaskListShowsEachFateAndFollowsRenamedFiles) {
    const QStringList sources = MakePictures(pictures(), "fates", 3);
    const QString folder = QDir(pictures()).filePath("fates");
    MakeTestPicture(4, 4).save(QDir(folder).filePath("Trip_2.png"), "PNG");  // the second new name is taken
    open(SingleOperation::Rename, sources);
    windowControl<QLineEdit>("edtNewName")->setText("Trip_(*).(Extension)");
    runToEnd();
    gui::TaskList* list = form().taskList();
    const auto listStatuses = [list] {
        QStringList texts;
        for (int row = 0; row < list->entryCount(); ++row) texts << list->cellText(row, gui::TaskList::kStatus);
        return texts;
    };
    EXPECT_EQ(listStatuses(), QStringList({"Done", "Skipped", "Done"}));
    EXPECT_EQ(list->cellText(0, gui::TaskList::kFileName), "Trip_1.png");
    EXPECT_EQ(list->cellText(1, gui::TaskList::kFileName), "p001.png");
    clickInWindow("btnCancel2");

    // The next operation over the same list: every entry is found and written.
    open(SingleOperation::Resize, {});
    setOutput(outputFolder(), "rdbOverwrite");
    dialogs_->shown.clear();
    runToEnd();
    EXPECT_TRUE(dialogs_->shown.empty()) << dialogs_->shown.front().text.toStdString();
    EXPECT_EQ(statuses(), QStringList({"Done", "Done", "Done"}));
    EXPECT_EQ(listStatuses(), QStringList({"Done", "Done", "Done"}));
    EXPECT_EQ(FilesIn(outputFolder()), QStringList({"Trip_1.png", "Trip_3.png", "p001.png"}));
}

// Runs long enough to act on: many files, each large enough to take a moment.
class InterruptedRunTest : public SingleModeRunTest {
protected:
    QStringList startLongRun() {
        const QStringList sources = MakePictures(pictures(), "many", 40, 400, 300);
        open(SingleOperation::Resize, sources);
        windowControl<QSpinBox>("edtPercentage")->setValue(150);
        setOutput(outputFolder(), "rdbOverwrite");
        return sources;
    }
    // Runs `action` as soon as the first row is reported, while the run goes on.
    void afterFirstRow(std::function<void()> action) {
        auto* runner = window().findChild<gui::BatchRunner*>();
        QObject::connect(runner, &gui::BatchRunner::rowReported, &window(), [action](int row) {
            if (row == 0) action();
        });
    }
    // The statuses make a prefix of handled rows followed only by "Ready" rows, and the
    // output folder holds exactly the written files (no temporary left behind).
    int checkCleanEnd() {
        const QStringList rows = statuses();
        const int handled = static_cast<int>(rows.indexOf("Ready"));
        EXPECT_GT(handled, 0);
        EXPECT_LT(handled, rows.size());
        for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], i < handled ? "Done" : "Ready") << i;
        EXPECT_EQ(FilesIn(outputFolder()).size(), handled);
        EXPECT_FALSE(window().progress()->isRunning());  // the elapsed time has stopped
        return handled;
    }
};

TEST_F(InterruptedRunTest, StopAfterTheFirstFileLeavesTheRestReady) {
    startLongRun();
    afterFirstRow([this] { clickInWindow("btnStop"); });
    clickInWindow("btnApply");
    ASSERT_TRUE(waitForRunEnd());
    checkCleanEnd();
    EXPECT_TRUE(windowControl<QWidget>("btnCancel2")->isVisible());
    EXPECT_FALSE(windowControl<QWidget>("btnStop")->isVisible());
}

TEST_F(InterruptedRunTest, PauseHoldsTheRunAndStopEndsIt) {
    startLongRun();
    afterFirstRow([this] { clickInWindow("btnPause"); });
    clickInWindow("btnApply");
    ASSERT_TRUE(WaitUntil([this] { return windowControl<QAbstractButton>("btnPause")->text() == "&Resume"; }));
    WaitUntil([] { return false; }, 300);               // rows already in hand finish
    EXPECT_FALSE(window().progress()->clockRunning());  // the elapsed time stands still
    const QStringList paused = statuses();
    WaitUntil([] { return false; }, 400);
    EXPECT_EQ(statuses(), paused);  // nothing moves while paused
    EXPECT_TRUE(window().isRunning());
    clickInWindow("btnStop");
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_EQ(statuses(), paused);
    checkCleanEnd();
}

TEST_F(InterruptedRunTest, ClosingTheWindowStopsTheRun) {
    startLongRun();
    afterFirstRow([this] { window().close(); });
    clickInWindow("btnApply");
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_FALSE(window().isVisible());
    checkCleanEnd();
}

// Quitting during a run asks first: No leaves the run going, Yes stops it after the file in
// hand and the program's window closes once it is over.
TEST_F(InterruptedRunTest, QuittingDuringARunAsksThenStopsAndCloses) {
    startLongRun();
    dialogs_->shown.clear();
    dialogs_->answers = {false, true};
    int asked = 0;
    afterFirstRow([this, &asked] {
        QTimer::singleShot(0, &form(), [this, &asked] {
            form().close();  // answered No
            ++asked;
            EXPECT_TRUE(form().isVisible());
            EXPECT_TRUE(window().isRunning());
            form().close();  // answered Yes
            ++asked;
        });
    });
    clickInWindow("btnApply");
    ASSERT_TRUE(WaitUntil([this] { return !form().isVisible(); }));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(dialogs_->shown.size(), 2u);
    for (const auto& shown : dialogs_->shown) EXPECT_EQ(shown.text, "A run is in progress. Stop it and quit?");
    EXPECT_FALSE(window().isRunning());
    checkCleanEnd();
}

// The program ending during a run: the window goes while its worker is busy. The run stops
// without hanging the window's thread, and every file it leaves is complete.
TEST_F(InterruptedRunTest, DestroyingTheWindowDuringARunLeavesOnlyCompleteFiles) {
    startLongRun();
    afterFirstRow([this] { window().deleteLater(); });
    clickInWindow("btnApply");
    ASSERT_TRUE(WaitUntil([this] { return form().findChild<gui::SingleModeWindow*>() == nullptr; }));
    // The worker finishes the file in hand on its own, without the window.
    ASSERT_TRUE(batch::RunController::WaitForDetachedRuns(std::chrono::seconds(20)));
    const QStringList written = FilesIn(outputFolder());
    EXPECT_GT(written.size(), 0);
    EXPECT_LT(written.size(), 40);
    for (const QString& name : written) {
        EXPECT_TRUE(name.startsWith('p') && name.endsWith(".png")) << name.toStdString();
        EXPECT_EQ(imaging::LoadImageByExtension(QDir(outputFolder()).filePath(name)).size(), QSize(600, 450));
    }
}

TEST_F(SingleModeRunTest, OverwriteQuestionSkipsOnNoAndWritesOnYes) {
    const struct {
        bool answer;
        const char* status;
    } cases[] = {{false, "Skipped"}, {true, "Done"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const QStringList sources = MakePictures(pictures(), c.status, 1);
        const QString existing = QDir(outputFolder()).filePath("p000.png");
        WriteBytes(existing, "old");
        form().taskList()->clearEntries();
        open(SingleOperation::Resize, sources);
        setOutput(outputFolder(), "rdbQuery");
        dialogs_->shown.clear();
        dialogs_->answers = {c.answer};
        runToEnd();
        ASSERT_EQ(dialogs_->shown.size(), 1u);
        EXPECT_EQ(dialogs_->shown[0].caption, "Query");
        EXPECT_EQ(dialogs_->shown[0].text, "The output file is existent. Do you want to overwrite it?");
        EXPECT_EQ(statuses(), QStringList({c.status}));
        EXPECT_EQ(ReadBytes(existing) == "old", !c.answer);
        clickInWindow("btnCancel2");
    }
}

// The question names the file it asks about; an answer "to All" stands for the rest of the run.
TEST_F(SingleModeRunTest, OverwriteQuestionNamesItsFileAndAnswersToAllHoldForTheRun) {
    using A = gui::EachFileAnswer;
    const struct {
        const char* name;
        std::deque<A> answers;
        QStringList asked;  // the output files named, in order
        QStringList statuses;
    } cases[] = {
        {"no, then yes to all", {A::No, A::YesToAll}, {"p000.png", "p001.png"}, {"Skipped", "Done", "Done", "Done"}},
        {"no to all", {A::NoToAll}, {"p000.png"}, {"Skipped", "Skipped", "Skipped", "Skipped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList sources = MakePictures(pictures(), QString::fromLatin1(c.name).replace(' ', '_'), 4);
        const QString out = QDir(home()).filePath(QString::fromLatin1(c.name).replace(' ', '_'));
        QDir().mkpath(out);
        for (int i = 0; i < 4; ++i)
            WriteBytes(QDir(out).filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QChar('0'))), "old");
        form().taskList()->clearEntries();
        open(SingleOperation::Resize, sources);
        setOutput(out, "rdbQuery");
        dialogs_->shown.clear();
        dialogs_->fileNamesShown.clear();
        dialogs_->eachFileAnswers = c.answers;
        runToEnd();
        QStringList asked;
        for (const QString& path : dialogs_->fileNamesShown) asked << QDir(out).relativeFilePath(path);
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(dialogs_->shown.size(), static_cast<size_t>(c.asked.size()));
        for (const auto& shown : dialogs_->shown) {
            EXPECT_EQ(shown.caption, "Query");
            EXPECT_EQ(shown.text, "The output file is existent. Do you want to overwrite it?");
        }
        EXPECT_EQ(statuses(), c.statuses);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ReadBytes(QDir(out).filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QChar('0')))) == "old",
                      c.statuses[i] == "Skipped");
        clickInWindow("btnCancel2");
    }
}

// The real question, over the run window and owned by it, leaves that window usable: Escape
// answers No, and the window's Stop, pressed while the next question is up, ends the run.
TEST_F(SingleModeRunTest, StopStaysUsableWhileTheOverwriteQuestionIsUp) {
    const QStringList sources = MakePictures(pictures(), "asked", 3);
    for (int i = 0; i < 3; ++i)
        WriteBytes(QDir(outputFolder()).filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QChar('0'))), "old");
    open(SingleOperation::Resize, sources);
    setOutput(outputFolder(), "rdbQuery");
    dialogs_->realEachFileQuestions = true;
    QStringList named;
    int questions = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* question = window().findChild<gui::EachFileQuestion*>();
        if (!question || !question->isVisible() || question->property("seen").toBool()) return;
        question->setProperty("seen", true);
        ++questions;
        EXPECT_EQ(question->windowTitle(), "Query");
        EXPECT_EQ(question->parentWidget(), &window());
        EXPECT_EQ(QApplication::activeModalWidget(), &window());  // nothing over the run window blocks it
        named << question->findChild<QLabel*>("labFileName")->text();
        if (questions == 1)
            QTest::keyClick(question, Qt::Key_Escape);
        else
            clickInWindow("btnStop");
    });
    poll.start(5);
    runToEnd();
    poll.stop();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(named,
              QStringList({QDir(outputFolder()).filePath("p000.png"), QDir(outputFolder()).filePath("p001.png")}));
    EXPECT_EQ(statuses(), QStringList({"Skipped", "Ready", "Ready"}));
    EXPECT_EQ(window().progress()->endText(), "The run was stopped.");
    EXPECT_EQ(window().findChild<gui::EachFileQuestion*>(), nullptr);  // nothing left open
    EXPECT_EQ(ReadBytes(QDir(outputFolder()).filePath("p001.png")), "old");
}

// A file that cannot be read ends the run at that file; a watermark that cannot be read
// ends it before the first. Either way the user reads why and the run is over.
TEST_F(SingleModeRunTest, UnreadableInputEndsTheRunCleanlyAndSaysWhy) {
    const struct {
        const char* name;
        SingleOperation operation;
        const char* watermark;
        QStringList statuses;
        int namedSource;  // the source the message names; -1: the message is "No watermark file is given."
    } cases[] = {
        {"middle file unreadable", SingleOperation::Resize, "", {"Done", "Failed", "Ready"}, 1},
        {"no watermark file", SingleOperation::Watermark, "", {"Ready", "Ready", "Ready"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList sources = MakePictures(pictures(), QString::fromLatin1(c.name).replace(' ', '_'), 3);
        WriteBytes(sources[1], "not a picture");
        const QString out = QDir(home()).filePath(QString::fromLatin1(c.name).replace(' ', '_'));
        form().taskList()->clearEntries();
        open(c.operation, sources);
        windowControl<QLineEdit>("edtMarkBmp")->setText(c.watermark);
        setOutput(out, "rdbOverwrite");
        dialogs_->shown.clear();
        runToEnd();
        EXPECT_EQ(statuses(), c.statuses);
        ASSERT_EQ(dialogs_->shown.size(), 1u);
        EXPECT_EQ(dialogs_->shown[0].kind, "error");
        const QString& text = dialogs_->shown[0].text;
        if (c.namedSource >= 0)
            EXPECT_TRUE(text.contains(sources[c.namedSource])) << text.toStdString();
        else
            EXPECT_EQ(text, "No watermark file is given.");
        EXPECT_TRUE(windowControl<QWidget>("btnCancel2")->isVisible());
        EXPECT_FALSE(windowControl<QWidget>("btnStop")->isVisible());
        EXPECT_FALSE(window().progress()->isRunning());  // the elapsed time has stopped
        EXPECT_EQ(FilesIn(out).size(), c.statuses.count("Done"));
        clickInWindow("btnCancel2");
    }
}

}  // namespace
}  // namespace tolvane::test
