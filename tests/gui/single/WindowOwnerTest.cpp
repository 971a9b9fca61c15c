// The batch windows are owned by the main window the way its dialogs are: the desktop is told
// of the owner, so it keeps them above the main window, and opening one again brings it back.

#include <QTest>
#include <QWindow>

#include "SingleModeFixture.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/app/TaskList.h"

namespace tolvane::test {
namespace {

TEST_F(SingleModeTest, BatchWindowsAreOwnedByTheMainWindowAndComeBackWhenOpenedAgain) {
    const QString picture = makePicture("a.png");
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } cases[] = {
        {"single mode",
         [&] {
             form().OpenSingleMode(gui::SingleOperation::Rotate);
             return static_cast<QWidget*>(&window());
         }},
        {"advanced mode",
         [&] {
             form().openAdvancedMode();
             return static_cast<QWidget*>(form().findChild<gui::AdvancedModeWindow*>());
         }},
    };
    ASSERT_TRUE(form().taskList()->AddFileToTaskList(picture));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* opened = c.open();
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
        EXPECT_EQ(opened->windowType(), Qt::Dialog);
        ASSERT_NE(opened->windowHandle(), nullptr);
        EXPECT_EQ(opened->windowHandle()->transientParent(), form().windowHandle());
        EXPECT_TRUE(opened->windowFlags().testFlag(Qt::WindowCloseButtonHint));

        opened->hide();  // as if lost from sight; opening it again shows and activates it
        EXPECT_EQ(c.open(), opened);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened));
        opened->close();
    }
}

}  // namespace
}  // namespace tolvane::test
