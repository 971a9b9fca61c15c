// Not a check: with TOLVANE_SCREENSHOT_DIR set, saves pictures of both pages of the pack and
// unpack window and of the password prompt, plain and in every shipped skin, so that a
// person can look at them. Skipped otherwise.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>

#include "MainWindowFixture.h"
#include "gui/package/PackageWindow.h"
#include "gui/package/PasswordPrompt.h"
#include "gui/settings/SkinEngine.h"

namespace tolvane::test {
namespace {

TEST_F(MainWindowTest, PackageWindowScreenshots) {
    const QString out = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "set TOLVANE_SCREENSHOT_DIR to save screenshots";
    // The empty entry stands for no skin and is saved under the tag "plain".
    QStringList skins{QString()};
    // The shipped skins are taken in name order, so each run saves the same files.
    for (const QString& name : QDir(TOLVANE_SOURCE_DIR "/skins").entryList({"*.mskn"}, QDir::Files, QDir::Name))
        skins << QStringLiteral(TOLVANE_SOURCE_DIR "/skins/") + name;
    gui::SkinEngine engine;
    for (const QString& skin : skins) {
        engine.setSkinFile(skin);
        const QString tag = skin.isEmpty() ? QStringLiteral("plain") : QFileInfo(skin).baseName();
        // The window is opened again on every round because the end of the round closes it.
        form().openPackWindow();
        auto* window = form().findChild<gui::PackageWindow*>();
        ASSERT_NE(window, nullptr);
        window->findChild<QLineEdit*>("Edit1")->setText(QDir::homePath() + "/Pictures/Holiday");
        window->findChild<QLineEdit*>("Edit2")->setText(QDir::homePath() + "/holiday.orb");
        window->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        window->findChild<QLineEdit*>("Edit3")->setText("secret");
        auto* bar = window->findChild<QProgressBar*>("ProgressBar1");
        bar->setValue(40);
        bar->show();
        // The condition never holds, so this only runs the event loop for 200 ms, letting the
        // layout and the skin settle before the grab.
        WaitUntil([] { return false; }, 200);
        ASSERT_TRUE(window->grab().save(QStringLiteral("%1/package-pack-%2.png").arg(out, tag)));
        // The bar is hidden again before the unpack page is shown, so that page is captured
        // without it.
        bar->hide();
        form().openUnpackWindow();
        window->findChild<QLineEdit*>("Edit7")->setText(QDir::homePath() + "/holiday.orb");
        window->findChild<QLineEdit*>("Edit6")->setText(QDir::homePath() + "/holiday");
        WaitUntil([] { return false; }, 200);
        ASSERT_TRUE(window->grab().save(QStringLiteral("%1/package-unpack-%2.png").arg(out, tag)));
        // Closing the window lets the next skin start from a freshly opened window.
        window->close();

        // The prompt lives on the stack and is destroyed at the end of each round.
        gui::PasswordPrompt prompt(&form());
        prompt.passwordField()->setText("secret");
        prompt.show();
        WaitUntil([] { return false; }, 200);
        ASSERT_TRUE(prompt.grab().save(QStringLiteral("%1/package-prompt-%2.png").arg(out, tag)));
    }
}

}  // namespace
}  // namespace tolvane::test
