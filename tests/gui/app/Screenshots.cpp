// Not a check but a tool run by hand (`cmake --build build --target screenshots`): saves
// pictures of the main window in both views and of the About box, so that a person can look
// at the layout. They go to the folder TOLVANE_SCREENSHOT_DIR names, else the current one.

#include <QDir>
#include <QScreen>

#include "MainWindowFixture.h"
#include "gui/app/TaskList.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

TEST_F(MainWindowTest, Screenshots) {
    const QString out = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR", QDir::currentPath());
    for (int i = 0; i < 14; ++i)
        MakeTestPicture(320 + 40 * i, 240, i)
            .save(QStringLiteral("%1/photo_%2.png").arg(pictures()).arg(i, 2, 10, QChar('0')));
    openFolderAndWait(pictures());
    form().thumbnails();
    form().cmiSelectClick();
    click("btnAdd");
    form().taskList()->selectRow(1);
    WaitUntil([] { return false; }, 500);
    ASSERT_TRUE(form().grab().save(out + "/main-thumbnails.png"));
    click("btnDetail");
    WaitUntil([] { return false; }, 200);
    ASSERT_TRUE(form().grab().save(out + "/main-details.png"));
    click("btnThumb");
    // The whole screen, as maximising gives it (a bare virtual display has no window
    // manager to maximise the window).
    form().setGeometry(form().screen()->availableGeometry());
    WaitUntil([] { return false; }, 800);
    ASSERT_TRUE(form().grab().save(out + "/main-maximized.png"));

    form().showAbout();
    WaitUntil([] { return false; }, 200);
    auto* about = form().findChild<QWidget*>("AboutForm");
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(about->grab().save(out + "/about.png"));
}

}  // namespace
}  // namespace tolvane::test
