/*
 * Test helpers that drive the advanced window, found as a child of the main form. open fills the
 * task list, then presses Advanced; every later helper looks a control up by object name in that
 * window and reports the name when it is missing. runToEnd presses Apply and waits for the run to
 * finish, settledPreview waits for the preview renderer, and the settings helpers read and write
 * the settings file under the program folder.
 */
#include "AdvancedModeFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "core/imaging/ImageFiles.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "gui/app/TaskList.h"
#include "gui/common/PreviewGroup.h"
#include "gui/common/PreviewRenderer.h"
#include "gui/common/PreviewView.h"
#include "gui/common/ProgressPanel.h"
#include "support/TestFiles.h"

namespace tolvane::test {

// Converting to RGB888 lets pictures decoded from different formats be compared by their pixels
// alone.
QImage Load24(const QString& path) {
    return imaging::LoadImageByExtension(path).convertToFormat(QImage::Format_RGB888);
}

gui::AdvancedModeWindow& AdvancedModeTest::open(const QStringList& files) {
    // Every file must be accepted, or the test reports that path; the window is opened only after
    // the list is filled, so it sees all of them.
    for (const QString& file : files) EXPECT_TRUE(form().taskList()->AddFileToTaskList(file)) << file.toStdString();
    click("btnAdvanced");
    return window();
}

gui::AdvancedModeWindow& AdvancedModeTest::window() {
    // Throws instead of returning null so that callers can hold a reference; while the window is
    // closed, any helper that reaches it fails this way.
    auto* found = form().findChild<gui::AdvancedModeWindow*>();
    if (!found) throw std::runtime_error("the advanced window is not open");
    return *found;
}

void AdvancedModeTest::tick(const char* groupName, bool on) {
    auto* group = windowControl<QGroupBox>(groupName);
    ASSERT_NE(group, nullptr);
    // The group is toggled only when its state differs. A space key press ticks it the way a user
    // would, so its signals fire; the check after it confirms the press took effect.
    if (group->isChecked() != on) QTest::keyClick(group, Qt::Key_Space);  // the keyboard's click on the tick
    EXPECT_EQ(group->isChecked(), on) << groupName;
}

void AdvancedModeTest::setValue(const char* spinBoxName, double value) {
    // The fractional box is tried first with a plain findChild, so a miss here reports nothing;
    // only the whole-number lookup reports a wrong name. A whole-number box truncates, so 30.5
    // becomes 30.
    if (auto* fractional = window().findChild<QDoubleSpinBox*>(QLatin1String(spinBoxName)))
        return fractional->setValue(value);
    auto* box = windowControl<QSpinBox>(spinBoxName);
    ASSERT_NE(box, nullptr);
    box->setValue(static_cast<int>(value));
}

double AdvancedModeTest::numberIn(const char* spinBoxName) {
    if (auto* fractional = window().findChild<QDoubleSpinBox*>(QLatin1String(spinBoxName))) return fractional->value();
    auto* box = windowControl<QSpinBox>(spinBoxName);
    // Returns -1 when no box has that name, so a comparison with any real value fails.
    return box ? box->value() : -1;
}

void AdvancedModeTest::setText(const char* lineEditName, const QString& text) {
    auto* field = windowControl<QLineEdit>(lineEditName);
    ASSERT_NE(field, nullptr);
    field->setText(text);
}

void AdvancedModeTest::clickInWindow(const char* buttonName) {
    auto* button = windowControl<QAbstractButton>(buttonName);
    ASSERT_NE(button, nullptr);
    button->click();
}

void AdvancedModeTest::setOutput(const QString& folder, const char* policyButton) {
    setText("edtOutputDir", folder);
    clickInWindow(policyButton);
}

void AdvancedModeTest::runToEnd() {
    clickInWindow("btnApply");
    // Waits up to 30000 ms. ASSERT stops the test if the run never ends, so later checks never
    // read a half-done progress panel.
    ASSERT_TRUE(WaitUntil([this] { return !window().isRunning(); }, 30000));
}

QStringList AdvancedModeTest::statuses() {
    QStringList result;
    gui::ProgressPanel* progress = window().progress();
    // One status per progress row, in row order, so tests compare against a list such as {"Done",
    // "Skipped"}.
    for (int row = 0; row < progress->rowCount(); ++row) result << progress->rowStatus(row);
    return result;
}

QImage AdvancedModeTest::settledPreview() {
    auto* preview = window().findChild<gui::PreviewGroup*>();
    // Waits until the renderer is idle, then returns the view's picture in the same RGB888 form
    // that Load24 gives.
    EXPECT_TRUE(WaitUntil([preview] { return !preview->renderer()->isBusy(); }));
    return preview->view()->image().convertToFormat(QImage::Format_RGB888);
}

QString AdvancedModeTest::outputFolder(const QString& name) {
    // mkpath succeeds on a folder that already exists, so repeated calls with the same name return
    // the same path; tests use this to reach the run's output folder again later.
    const QString folder = QDir(home()).filePath(name);
    QDir().mkpath(folder);
    return folder;
}

void AdvancedModeTest::writeSettings(const QByteArray& text) { WriteBytes(platform::SettingsFilePath(), text); }

QString AdvancedModeTest::readSetting(const QString& section, const QString& key) {
    // "<missing>" stands for an absent key, so an empty stored value can still be told apart.
    return settings::IniFile(platform::SettingsFilePath()).readString(section, key, QStringLiteral("<missing>"));
}

}  // namespace tolvane::test
