// Runs a user can check before and take back after, in the windows: Check shows the plan and
// writes nothing, "Undo last run" takes a window's runs back, the Safety options reach the
// runs, and the buttons are reachable by keyboard.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "SingleModeFixture.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/app/TaskList.h"
#include "gui/common/ProgressPanel.h"
#include "gui/settings/OptionsDialog.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::SingleOperation;

class TrustedWindowRuns : public SingleModeTest {
protected:
    gui::ProgressPanel* progress() { return window().progress(); }
    QStringList outputs() {
        QStringList result;
        for (int row = 0; row < progress()->rowCount(); ++row) result << progress()->rowOutput(row);
        return result;
    }
    QAction* undoItem() {
        auto* item = form().findChild<QAction*>(QStringLiteral("cmiUndoLastRun"));
        EXPECT_NE(item, nullptr);
        return item;
    }
    // Opens the Action menu's contents as a user would see them; whether Undo is enabled.
    bool undoEnabled() {
        for (QAction* title : form().menuBar()->actions())
            if (title->menu() && title->menu()->actions().contains(undoItem())) emit title->menu()->aboutToShow();
        return undoItem()->isEnabled();
    }
    // Undo last run, answering its question Yes; the report's text.
    QString undo() {
        dialogs_->shown.clear();
        dialogs_->answers = {true};
        undoItem()->trigger();
        return dialogs_->shown.empty() ? QString() : dialogs_->shown.back().text;
    }
    QString trash() const { return userData() + "/Trash/files"; }
};

// Check fills the progress list with what Apply will do, creating nothing (not even a missing
// output folder); Apply from there does exactly that.
TEST_F(TrustedWindowRuns, CheckShowsThePlanWritesNothingAndApplyDoesIt) {
    const QStringList sources{makePicture("a.png"), makePicture("b.png")};
    const QString out = outputFolder();
    WriteBytes(out + "/a.png", "there before");
    open(SingleOperation::Resize, sources);
    setOutput(home() + "/new", "rdbRename");
    const auto before = Snapshot(home());

    clickInWindow("btnCheck");
    ASSERT_TRUE(progress()->isVisible());
    EXPECT_TRUE(progress()->showsForecast());
    EXPECT_EQ(statuses(), QStringList({"Would-write", "Would-write"}));
    EXPECT_EQ(outputs(), QStringList({home() + "/new/a.png", home() + "/new/b.png"}));
    EXPECT_FALSE(QFileInfo::exists(home() + "/new"));

    clickInWindow("btnBack");
    ASSERT_TRUE(windowControl<QAbstractButton>("btnApply")->isVisible());
    setOutput(out, "rdbRename");
    clickInWindow("btnCheck");
    EXPECT_EQ(statuses(), QStringList({"Would-rename", "Would-write"}));
    const QStringList planned = outputs();
    EXPECT_EQ(planned, QStringList({out + "/a_New.png", out + "/b.png"}));
    EXPECT_EQ(Snapshot(home()), before);
    EXPECT_FALSE(QFileInfo::exists(userData() + "/tolvane"));  // no journal either

    clickInWindow("btnApplyPlan");
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_FALSE(progress()->showsForecast());
    EXPECT_EQ(statuses(), QStringList({"Done", "Done"}));
    for (const QString& path : planned) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(ReadBytes(out + "/a.png"), "there before");
}

// The Rename page's Check shows the new names; nothing is renamed.
TEST_F(TrustedWindowRuns, RenameCheckShowsTheNewNames) {
    const QStringList sources{makePicture("a.png"), makePicture("b.png"), makePicture("Photo2.png")};
    open(SingleOperation::Rename, sources.mid(0, 2));
    windowControl<QLineEdit>("edtNewName")->setText("Photo(*).(Extension)");
    clickInWindow("btnCheckRename");
    EXPECT_EQ(statuses(), QStringList({"Would-rename", "Would-skip"}));
    EXPECT_EQ(outputs(), QStringList({pictures() + "/Photo1.png", pictures() + "/Photo2.png"}));
    EXPECT_EQ(FilesIn(pictures()), QStringList({"Photo2.png", "a.png", "b.png"}));
}

// A window's runs are taken back from the main window, latest first: a rename, then an
// overwriting run whose replaced file comes back from the Trash; an output changed since is
// left alone and named in the report.
TEST_F(TrustedWindowRuns, UndoLastRunTakesBackTheWindowsRuns) {
    const QStringList sources{makePicture("a.png"), makePicture("b.png")};
    const QString out = outputFolder();
    WriteBytes(out + "/a.png", "there before");
    EXPECT_FALSE(undoEnabled());

    open(SingleOperation::Resize, sources);
    setOutput(out, "rdbOverwrite");
    runToEnd();
    ASSERT_EQ(statuses(), QStringList({"Done", "Done"}));
    EXPECT_EQ(FilesIn(trash()), QStringList({"a.png"}));
    window().close();
    form().OpenSingleMode(SingleOperation::Rename);
    windowControl<QLineEdit>("edtNewName")->setText("Shot(*).(Extension)");
    runToEnd();
    ASSERT_EQ(FilesIn(pictures()), QStringList({"Shot1.png", "Shot2.png"}));
    ASSERT_EQ(form().taskList()->fullPaths(), QStringList({pictures() + "/Shot1.png", pictures() + "/Shot2.png"}));
    window().close();

    EXPECT_TRUE(undoEnabled());
    QString report = undo();
    EXPECT_TRUE(
        report.startsWith("The last run (rename) was taken back: 0 files removed, 0 files restored, 2 files "
                          "renamed back."))
        << report.toStdString();
    EXPECT_EQ(FilesIn(pictures()), QStringList({"a.png", "b.png"}));
    EXPECT_EQ(form().taskList()->fullPaths(), sources);  // the list follows the names given back

    WriteBytes(out + "/b.png", "edited since");
    report = undo();
    EXPECT_TRUE(report.contains("1 file restored")) << report.toStdString();
    EXPECT_TRUE(report.contains(out + "/b.png: it has changed since the run")) << report.toStdString();
    EXPECT_EQ(ReadBytes(out + "/a.png"), "there before");
    EXPECT_EQ(ReadBytes(out + "/b.png"), "edited since");
    EXPECT_TRUE(FilesIn(trash()).isEmpty());
}

// The Safety page stores its boxes in Option.ini and the next run follows them: with the
// Trash off, a replaced file is not kept and undo says so.
TEST_F(TrustedWindowRuns, SafetyOptionsAreStoredAndReachTheRun) {
    form().showOptions();
    gui::OptionsDialog* options = form().optionsDialog();
    auto* verify = options->findChild<QCheckBox*>(QStringLiteral("chkVerify"));
    auto* keep = options->findChild<QCheckBox*>(QStringLiteral("chkKeepInTrash"));
    ASSERT_TRUE(verify && keep);
    EXPECT_FALSE(verify->isChecked());
    EXPECT_TRUE(keep->isChecked());
    verify->setChecked(true);
    keep->setChecked(false);
    options->findChild<QAbstractButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_EQ(readSetting("Safety", "Verify"), "1");
    EXPECT_EQ(readSetting("Safety", "KeepReplacedInTrash"), "0");
    form().showOptions();
    EXPECT_TRUE(verify->isChecked());
    EXPECT_FALSE(keep->isChecked());
    options->findChild<QAbstractButton*>(QStringLiteral("btnCancel"))->click();

    const QString out = outputFolder();
    WriteBytes(out + "/a.png", "there before");
    open(SingleOperation::Resize, {makePicture("a.png")});
    setOutput(out, "rdbOverwrite");
    runToEnd();
    ASSERT_EQ(statuses(), QStringList({"Done"}));
    window().close();
    EXPECT_TRUE(FilesIn(trash()).isEmpty());
    EXPECT_TRUE(undo().contains(out + "/a.png: the file it replaced was not kept in the Trash"));
}

// A journal that cannot be kept does not cost the files: the run writes them and says that it
// cannot be undone.
TEST_F(TrustedWindowRuns, ARunWhoseJournalCannotBeKeptSaysSo) {
    const QString notAFolder = home() + "/data-file";
    WriteBytes(notAFolder, "a file where the data folder should be");
    qputenv("XDG_DATA_HOME", notAFolder.toUtf8());
    open(SingleOperation::Resize, {makePicture("a.png")});
    setOutput(outputFolder(), "rdbOverwrite");
    runToEnd();
    EXPECT_EQ(statuses(), QStringList({"Done"}));
    EXPECT_TRUE(QFileInfo::exists(outputFolder() + "/a.png"));
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].kind, "error");
    EXPECT_TRUE(dialogs_->shown[0].text.startsWith("This run cannot be undone: "))
        << dialogs_->shown[0].text.toStdString();
}

// The access keys of the captions `window` shows, each with its caption; a clash is a failure.
QMap<QChar, QString> ShownAccessKeys(QWidget* window) {
    QMap<QChar, QString> taken;
    QStringList captions;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window)) captions << button->text();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window)) captions << label->text();
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        if (group->isVisibleTo(window)) captions << group->title();
    for (const QString& caption : captions) {
        const QChar key = AccessKey(caption);
        if (key.isNull()) continue;
        if (taken.contains(key))
            ADD_FAILURE() << window->windowTitle().toStdString() << ": '" << caption.toStdString() << "' and '"
                          << taken[key].toStdString() << "' share an access key";
        taken.insert(key, caption);
    }
    return taken;
}

// In every page of both windows, Check has an access key no other caption there uses.
TEST_F(TrustedWindowRuns, CheckHasAnAccessKeyOfItsOwn) {
    open(SingleOperation::Convert, {makePicture("a.png")});
    for (int code = 0; code < gui::kSingleOperationCount; ++code) {
        window().openFor(static_cast<SingleOperation>(code));
        EXPECT_EQ(ShownAccessKeys(&window()).value(QLatin1Char('h')), "C&heck") << code;
    }
    EXPECT_EQ(windowControl<QAbstractButton>("btnCheck")->accessibleName(), "Check");
    window().close();
    form().openAdvancedMode();
    auto* advanced = form().findChild<gui::AdvancedModeWindow*>();
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(ShownAccessKeys(advanced).value(QLatin1Char('h')), "C&heck");
}

}  // namespace
}  // namespace tolvane::test
