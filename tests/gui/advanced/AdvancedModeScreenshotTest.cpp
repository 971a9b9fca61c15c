// Not a check: with TOLVANE_SCREENSHOT_DIR set, saves pictures of both pages of the
// advanced window without a skin and in every shipped skin, so that a person can look at
// the layout. Skipped otherwise.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "AdvancedModeFixture.h"
#include "gui/common/PreviewGroup.h"
#include "gui/common/PreviewRenderer.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

TEST_F(AdvancedModeTest, Screenshots) {
    // Screenshots go to the folder this variable names; an empty or unset value skips the whole
    // test.
    const QString out = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "set TOLVANE_SCREENSHOT_DIR to save screenshots";
    QStringList files;
    // Four 320 by 240 pictures give the lists and the preview something to show.
    for (int i = 0; i < 4; ++i) files << makePicture(QStringLiteral("holiday_photo_%1.png").arg(i), 320, 240);
    // The empty entry means running with no style sheet; its files get the name "none".
    QStringList skins = {QString()};
    for (const QFileInfo& skin : QDir(QStringLiteral(TOLVANE_SOURCE_DIR "/skins")).entryInfoList({"*.mskn"}))
        skins << skin.absoluteFilePath();
    for (const QString& skin : skins) {
        const QString name = skin.isEmpty() ? QStringLiteral("none") : QFileInfo(skin).baseName();
        // Each skin's file is applied whole as the application's style sheet and is reset after
        // the loop, so later tests run unstyled.
        qApp->setStyleSheet(skin.isEmpty() ? QString() : QString::fromUtf8(ReadBytes(skin)));
        open(files);
        // Every group except gpbConvert is passed true; gpbConvert is passed false.
        for (const char* group :
             {"gpbRotate", "gpbCrop", "gpbResize", "gpbCanvas", "gpbDateTime", "gpbWatermark", "gpbConvert"})
            tick(group, std::string_view(group) != "gpbConvert");
        settledPreview();
        // The condition never holds, so this only lets the 200 timeout pass before the grab.
        WaitUntil([] { return false; }, 200);
        // Names carry the page and the skin, e.g. advanced-settings-none.png for the run without a
        // skin.
        ASSERT_TRUE(window().grab().save(QStringLiteral("%1/advanced-settings-%2.png").arg(out, name)));
        setOutput(QDir(home()).filePath("out"), "rdbOverwrite");
        clickInWindow("btnCheck");
        WaitUntil([] { return false; }, 200);
        ASSERT_TRUE(window().grab().save(QStringLiteral("%1/advanced-check-%2.png").arg(out, name)));
        clickInWindow("btnBack");
        runToEnd();
        WaitUntil([] { return false; }, 200);
        ASSERT_TRUE(window().grab().save(QStringLiteral("%1/advanced-progress-%2.png").arg(out, name)));
        // Closing before the next skin lets the next open start from a fresh opening.
        closeForm();
    }
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace tolvane::test
