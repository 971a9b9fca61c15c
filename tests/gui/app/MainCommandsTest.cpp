// The main window's commands, each one action placed in its menu and behind its toolbar
// button: the button and the menu item carry the command's description and do one thing.

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "gui/app/MainCommands.h"

namespace tolvane::test {
namespace {

class MainCommandsTest : public MainWindowTest {};

TEST_F(MainCommandsTest, EachCommandIsOneActionInItsMenuAndOnItsButton) {
    for (const gui::MainCommandEntry& entry : gui::MainCommands()) {
        SCOPED_TRACE(entry.caption);
        QAction* action = form().commandAction(entry.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(entry.caption));
        bool inMenu = false;
        for (QObject* place : action->associatedObjects()) inMenu = inMenu || qobject_cast<QMenu*>(place);
        EXPECT_TRUE(inMenu || entry.command == gui::MainCommand::Options);  // Options sits on the menu bar itself
        if (!entry.hint) continue;
        auto* button = control<QToolButton>(entry.objectName);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(entry.hint));
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(entry.hint));
    }
    EXPECT_EQ(form().commandAction(gui::MainCommand::AddFiles)->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(form().commandAction(gui::MainCommand::Exit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// With an empty task list every operation's button and menu item say so, and open nothing.
TEST_F(MainCommandsTest, OperationCommandsAskForImagesFirst) {
    for (const gui::MainCommandEntry& entry : gui::MainCommands()) {
        if (!entry.operation && entry.command != gui::MainCommand::Advanced) continue;
        SCOPED_TRACE(entry.caption);
        dialogs_->shown.clear();
        click(entry.objectName);
        form().commandAction(entry.command)->trigger();
        ASSERT_EQ(dialogs_->shown.size(), 2u);
        for (const ScriptedDialogs::Shown& shown : dialogs_->shown)
            EXPECT_EQ(shown.text, "Please add images to Task List.");
    }
}

}  // namespace
}  // namespace tolvane::test
