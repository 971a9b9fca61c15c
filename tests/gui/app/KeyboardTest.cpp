// Driving the main window without a mouse: access keys, shortcuts, the thumbnail and file
// views' keys, the focus chain, and the names a screen reader announces.

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "gui/app/FileListView.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

// Every item of `menu` and its submenus has an access key of its own within its menu.
void ExpectDistinctAccessKeys(const QMenu* menu) {
    // Maps each access key already used in this menu to the caption that took it, so a clash can
    // name both items. Each recursive call starts with an empty map, because keys only have to
    // differ within one menu, not between a menu and its submenus.
    QMap<QChar, QString> taken;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        // AccessKey returns the lowercased character after the first single '&', so "&Open" and
        // "&options" count as a clash. A caption without a key fails the expectation below but is
        // still entered under the null QChar, so two such items are also reported as sharing a
        // key.
        const QChar key = AccessKey(action->text());
        EXPECT_FALSE(key.isNull()) << "no access key: " << action->text().toStdString();
        if (taken.contains(key))
            ADD_FAILURE() << "'" << action->text().toStdString() << "' and '" << taken[key].toStdString()
                          << "' share an access key";
        taken.insert(key, action->text());
        // Submenus are checked on their own, with their own map.
        if (action->menu()) ExpectDistinctAccessKeys(action->menu());
    }
}

class KeyboardTest : public MainWindowTest {
protected:
    // Shortcuts sent to the window only take effect while it is the active window. A failed ASSERT
    // here returns from this helper only, not from the calling test.
    void activate() {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    // The preview changes only after events are processed, so this polls for up to 5000 ms. On
    // timeout it reports the path the preview actually shows.
    void waitForPreviewOf(const QString& path) {
        EXPECT_TRUE(WaitUntil([&] { return form().preview()->path() == path; }, 5000))
            << "preview shows " << form().preview()->path().toStdString() << ", not " << path.toStdString();
    }
};

TEST_F(KeyboardTest, AccessKeysAreThereAndDoNotClash) {
    // The window's own scope: the menu bar and the buttons above the task list.
    QMap<QChar, QString> windowKeys;
    QStringList captions;
    for (const QAction* title : form().menuBar()->actions()) captions << title->text();
    for (const char* name : {"btnAdd", "btnAddAll", "btnUp", "btnDown", "btnRemove", "btnClear"})
        captions << control<QPushButton>(name)->text();
    for (const QString& caption : captions) {
        const QChar key = AccessKey(caption);
        EXPECT_FALSE(key.isNull()) << caption.toStdString();
        if (windowKeys.contains(key))
            ADD_FAILURE() << caption.toStdString() << " and " << windowKeys[key].toStdString() << " share Alt+"
                          << QString(key).toStdString();
        windowKeys.insert(key, caption);
    }
    // Each menu's items are checked separately, only against the other items in their own menu.
    for (const QAction* title : form().menuBar()->actions())
        if (title->menu()) ExpectDistinctAccessKeys(title->menu());
    // These popups do not hang from the menu bar, so the loop above does not reach them.
    for (const char* popup : {"ppmList", "ppmThumb", "ppmWallpaper"}) ExpectDistinctAccessKeys(control<QMenu>(popup));
}

TEST_F(KeyboardTest, StandardShortcuts) {
    // The folder is opened first so that the add dialogs have a known start folder to report.
    form().openFolder(pictures());
    activate();
    QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    // Both add dialogs open in the folder being browsed.
    EXPECT_EQ(dialogs_->startFolders, (QStringList{pictures(), pictures()}));

    // The scripted answer to the next file dialog, so btnAddFile puts a.png and b.png into the
    // task list.
    dialogs_->filesToOpen = {makePicture("a.png"), makePicture("b.png")};
    click("btnAddFile");
    gui::TaskList* list = form().taskList();
    // Delete is sent to the list itself, so the list must have focus for the key to reach it.
    list->setFocus();
    // (selectRow() would read the modifiers of the last key event as held down)
    const auto selectFirstRow = [list]() {
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    selectFirstRow();
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(list->entryCount(), 1);
    EXPECT_EQ(list->cellText(0, gui::TaskList::kFileName), "b.png");
    // The popup's enabling (nothing selected now) does not switch the key off.
    control<QMenu>("ppmList")->popup(QPoint(0, 0));
    control<QMenu>("ppmList")->close();
    selectFirstRow();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->entryCount(), 0);

    dialogs_->shown.clear();
    QTest::keyClick(&form(), Qt::Key_F1);
    // The count is exactly one whether the guide exists or not, because the scripted dialog
    // service records either case.
    EXPECT_EQ(dialogs_->shown.size(), 1u);  // the guide, or the message that it is missing

    QTest::keyClick(&form(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form().isVisible());
}

TEST_F(KeyboardTest, ThumbnailKeysMoveTheHighlightAndThePreviewFollows) {
    // Eight tiles with 3 to 7 columns give at least two rows. With 4 columns, Down from tile 1
    // lands on 5, and a second Down stays on 5 because 9 is past the end.
    for (int i = 0; i < 8; ++i) makePicture(QStringLiteral("p%1.png").arg(i));
    openFolderAndWait(pictures());
    gui::ThumbnailView* view = form().thumbnails();
    ASSERT_EQ(view->count(), 8);
    const int columns = view->columns();
    ASSERT_GE(columns, 3);
    ASSERT_LT(columns, 8);
    activate();
    view->setFocus();

    const struct {
        Qt::Key key;
        int highlighted;
    } steps[] = {{Qt::Key_Right, 0},  // the first key lands on the first thumbnail
                 {Qt::Key_Right, 1},
                 {Qt::Key_Down, std::min(7, 1 + columns)},
                 {Qt::Key_Down, std::min(7, 1 + columns)},  // on the last row: stays
                 {Qt::Key_Up, 1},
                 {Qt::Key_Up, 1},
                 {Qt::Key_Left, 0},
                 {Qt::Key_Left, 0},
                 {Qt::Key_End, 7},
                 {Qt::Key_Right, 7},
                 {Qt::Key_Home, 0}};
    for (const auto& step : steps) {
        QTest::keyClick(view, step.key);
        EXPECT_EQ(view->highlightedIndex(), step.highlighted) << "after key " << step.key;
    }
    // After Home the preview has followed the highlight to tile 0; End then moves both the
    // highlight and the preview to tile 7.
    waitForPreviewOf(view->fullPathAt(0));
    QTest::keyClick(view, Qt::Key_End);
    waitForPreviewOf(view->fullPathAt(7));

    // Space toggles the check box of the highlighted tile, so pressing it twice leaves the tile
    // unchecked.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(view->isChecked(7));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(view->isChecked(7));
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);  // one tab stop for the whole view
}

TEST_F(KeyboardTest, FileListPreviewFollowsTheKeyboard) {
    makePicture("a.png");
    makePicture("b.png");
    // The detail view is chosen before the folder is opened, so the folder fills the file list
    // rather than the thumbnails.
    click("btnDetail");
    form().openFolder(pictures());
    activate();
    gui::FileListView* list = form().fileList();
    list->setFocus();
    // The current item is put on a.png so that Down moves to b.png and Up moves back.
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Down);
    waitForPreviewOf(pictures() + "/b.png");
    QTest::keyClick(list, Qt::Key_Up);
    waitForPreviewOf(pictures() + "/a.png");
}

TEST_F(KeyboardTest, ViewButtonsAreReachableAndShowTheCurrentView) {
    auto* thumb = control<QToolButton>("btnThumb");
    auto* detail = control<QToolButton>("btnDetail");
    EXPECT_TRUE(thumb->isEnabled() && thumb->isChecked());
    EXPECT_TRUE(detail->isEnabled() && !detail->isChecked());
    activate();
    control<QComboBox>("cmbFormat")->setFocus();
    // The focus chain runs from the format box to the thumbnail button and then to the detail
    // button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), thumb);
    QTest::keyClick(thumb, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), detail);
    // Space clicks the focused tool button, so this switches the browser to the detail view.
    QTest::keyClick(detail, Qt::Key_Space);
    EXPECT_FALSE(form().thumbnailViewActive());
    EXPECT_TRUE(detail->isChecked() && !thumb->isChecked());
    // The view buttons do not toggle off: clicking the current view's button leaves it checked and
    // keeps the same view.
    detail->click();  // the current view's button changes nothing
    EXPECT_FALSE(form().thumbnailViewActive());
    EXPECT_TRUE(detail->isChecked());
}

TEST_F(KeyboardTest, ButtonsAndFieldsHaveNames) {
    const auto buttons = control<QToolBar>("tlbMain")->findChildren<QToolButton*>();
    int named = 0;
    for (const QToolButton* button : buttons) {
        if (button->objectName().startsWith("qt_")) continue;  // the toolbar's own extension button
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        // The accessible name a screen reader announces is the same text as the tooltip.
        EXPECT_EQ(button->accessibleName(), button->toolTip()) << button->objectName().toStdString();
        ++named;
    }
    // The 15 counted buttons exclude the toolbar's own extension button, which is skipped above.
    EXPECT_EQ(named, 15);
    // The label's access key moves focus to its buddy, the format combo box.
    EXPECT_EQ(control<QLabel>("labFormat")->buddy(), control<QComboBox>("cmbFormat"));
}

}  // namespace
}  // namespace tolvane::test
