// A right-to-left layout keeps the main window readable: the view buttons follow the file
// panel to the left end instead of covering the folder tree's title, and sizes in the task
// list keep their left-to-right order.

#include <QApplication>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "gui/app/TaskList.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

class RightToLeftTest : public MainWindowTest {
protected:
    void TearDown() override {
        QApplication::setLayoutDirection(Qt::LeftToRight);
        MainWindowTest::TearDown();
    }
};

TEST_F(RightToLeftTest, ViewButtonsSitAtTheFilePanelsEndAndSizesReadLeftToRight) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        QApplication::setLayoutDirection(direction);
        QApplication::processEvents();
        form().resize(form().width() + 1, form().height());  // placed again
        QApplication::processEvents();
        const int thumb = control<QToolButton>("btnThumb")->geometry().center().x();
        const int detail = control<QToolButton>("btnDetail")->geometry().center().x();
        if (direction == Qt::LeftToRight) {
            EXPECT_GT(thumb, form().width() / 2);
            EXPECT_LT(thumb, detail);
        } else {
            EXPECT_LT(thumb, form().width() / 2);
            EXPECT_GT(thumb, detail);
        }
    }
    const QString picture = makePicture("a.png", 40, 30);
    gui::TaskList* list = form().taskList();
    ASSERT_TRUE(list->AddFileToTaskList(picture));
    const QString shown = list->model()->index(0, gui::TaskList::kSize).data().toString();
    // Isolated left to right (U+2066 .. U+2069), whatever the layout around it.
    EXPECT_EQ(shown, QChar(0x2066) + QStringLiteral("40 * 30") + QChar(0x2069));
    EXPECT_EQ(list->cellText(0, gui::TaskList::kSize), "40 * 30");
}

}  // namespace
}  // namespace tolvane::test
