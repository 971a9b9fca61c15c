/*
 * Implements the single-mode fixture: a script that answers format questions by polling the
 * top-level windows on a timer, and helpers that fill the task list, open the window, set the
 * output options, start a run and wait for it, then read back row statuses, progress texts and
 * settings. Every window helper goes through window(), which finds the SingleModeWindow under the
 * main form and throws if none is open, so open() or OpenSingleMode must come first. Settings are
 * written to and read from the settings file of the private program folder.
 */
#include "SingleModeFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "gui/app/TaskList.h"
#include "gui/common/BatchRunner.h"
#include "gui/common/FormatQueryDialog.h"
#include "gui/common/ProgressPanel.h"
#include "support/TestFiles.h"

namespace tolvane::test {

FormatQueryScript::FormatQueryScript(std::vector<Answer> answers) : answers_(std::move(answers)) {
    // The timer fires every 5 ms for as long as the script lives, and each tick answers at most
    // one dialog, so questions are answered in the order they appear.
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(5);
}

void FormatQueryScript::poll() {
    gui::FormatQueryDialog* dialog = nullptr;
    // When several question dialogs are visible, the last visible one in the top-level list is the
    // one answered.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<gui::FormatQueryDialog*>(window); open && open->isVisible()) dialog = open;
    // A tick with no visible question, or with every answer already used, records nothing and
    // leaves any open dialog alone.
    if (!dialog || next_ >= answers_.size()) return;
    const Answer answer = answers_[next_++];
    // Label and owner are recorded before any control is touched, so labelsShown and ownersShown
    // stay in step with the answers used; a dialog with no parent records an empty owner name.
    labelsShown << dialog->findChild<QLabel*>(QStringLiteral("labFormat"))->text();
    ownersShown << (dialog->parentWidget() ? dialog->parentWidget()->objectName() : QString());
    dialog->findChild<QComboBox*>(QStringLiteral("cmbOutFormat"))->setCurrentIndex(answer.formatIndex);
    dialog->findChild<QCheckBox*>(QStringLiteral("chkNevershow"))->setChecked(answer.neverShow);
    switch (answer.kind) {
        case Answer::Ok:
            dialog->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
            break;
        case Answer::Cancel:
            dialog->findChild<QAbstractButton*>(QStringLiteral("btnCancel"))->click();
            break;
        case Answer::CloseFrame:
            // CloseFrame shuts the dialog as the window frame would, pressing neither button.
            dialog->close();
            break;
    }
}

gui::SingleModeWindow& SingleModeTest::open(gui::SingleOperation operation, const QStringList& files) {
    // A file the task list refuses fails the test, but the window is still opened with the rest.
    for (const QString& file : files) EXPECT_TRUE(form().taskList()->AddFileToTaskList(file)) << file.toStdString();
    form().OpenSingleMode(operation);
    return window();
}

gui::SingleModeWindow& SingleModeTest::window() {
    auto* found = form().findChild<gui::SingleModeWindow*>();
    // This throws rather than using ASSERT, because gtest's fatal assertions only work in
    // functions that return void, and this one returns a reference.
    if (!found) throw std::runtime_error("the single-mode window is not open");
    return *found;
}

void SingleModeTest::setOutput(const QString& folder, const char* policyButton) {
    windowControl<QLineEdit>("edtOutputDir")->setText(folder);
    windowControl<QAbstractButton>(policyButton)->click();
}

void SingleModeTest::clickInWindow(const char* buttonName) {
    auto* button = windowControl<QAbstractButton>(buttonName);
    ASSERT_NE(button, nullptr);
    button->click();
}

void SingleModeTest::runToEnd() {
    // A Rename run starts from btnApplyRename; every other operation uses btnApply.
    clickInWindow(window().operation() == gui::SingleOperation::Rename ? "btnApplyRename" : "btnApply");
    ASSERT_TRUE(waitForRunEnd());
}

bool SingleModeTest::waitForRunEnd(int timeoutMs) {
    // Returns false if the window still reports a run after timeoutMs, which is 30 s unless given.
    return WaitUntil([this] { return !window().isRunning(); }, timeoutMs);
}

QStringList SingleModeTest::statuses() {
    QStringList result;
    gui::ProgressPanel* progress = window().progress();
    for (int row = 0; row < progress->rowCount(); ++row) result << progress->rowStatus(row);
    return result;
}

void SingleModeTest::recordProgress() {
    auto* runner = window().findChild<gui::BatchRunner*>();
    ASSERT_NE(runner, nullptr);
    auto* label = windowControl<QLabel>("labProgress");
    // Must be called before the run starts; each progressReported signal appends the label's
    // current text, and the connection ends when the label is destroyed.
    QObject::connect(runner, &gui::BatchRunner::progressReported, label,
                     [this, label] { progressTexts << label->text(); });
}

QString SingleModeTest::outputFolder() {
    const QString folder = QDir(home()).filePath(QStringLiteral("out"));
    // The folder is created if it is missing, so repeated calls return the same existing
    // home()/out.
    QDir().mkpath(folder);
    return folder;
}

void SingleModeTest::writeSettings(const QByteArray& text) { WriteBytes(platform::SettingsFilePath(), text); }

QString SingleModeTest::readSetting(const QString& section, const QString& key) {
    // A key that is absent reads back as "<missing>", so a test can tell an absent setting from an
    // empty one.
    return settings::IniFile(platform::SettingsFilePath()).readString(section, key, QStringLiteral("<missing>"));
}

}  // namespace tolvane::test
