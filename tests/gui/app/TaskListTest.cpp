// The task list of the main window: texts, every add path, duplicates, moving, removing,
// clearing, the popup's enabling and the refusals of an empty list.

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "MainWindowFixture.h"
#include "gui/app/FileListView.h"
#include "gui/app/MainCommands.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/SizeTexts.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::TaskList;

// KilobytesWithOneDecimal divides the bytes by 1024, keeps one decimal and writes the separator of
// the locale it is given; 1536 bytes give 1.5.
TEST(SizeTextsTest, KilobytesProgressAndWholeKilobytes) {
    const QLocale c(QLocale::C);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(gui::KilobytesWithOneDecimal(1536, c), "1.5 KB");
    EXPECT_EQ(gui::KilobytesWithOneDecimal(1536, german), "1,5 KB");
    EXPECT_EQ(gui::KilobytesWithOneDecimal(0, c), "0.0 KB");
    // 256 bytes are exactly 0.25 KB and round to the even 0.2, while 0.75 rounds to the even 0.8.
    EXPECT_EQ(gui::KilobytesWithOneDecimal(256, c), "0.2 KB");                 // 0.25: halves go to even
    EXPECT_EQ(gui::KilobytesWithOneDecimal(768, c), "0.8 KB");                 // 0.75
    // 5000000000 / 1024 = 4882812.5, a count past 32 bits that still comes out exactly.
    EXPECT_EQ(gui::KilobytesWithOneDecimal(5000000000LL, c), "4882812.5 KB");  // beyond 32 bits, no grouping

    const struct {
        std::int64_t bytes;
        const char* text;
    } whole[] = {{0, "0 KB"}, {1, "1 KB"}, {1023, "1 KB"}, {1024, "1 KB"}, {2047, "1 KB"}, {2048, "2 KB"}};
    for (const auto& row : whole) EXPECT_EQ(gui::WholeKilobytesText(row.bytes), row.text) << row.bytes;

    const struct {
        int index, count, position;
    } progress[] = {{0, 1, 100}, {0, 3, 0}, {1, 3, 50}, {2, 3, 100}, {1, 9, 12}, {3, 9, 38}, {1, 8, 14}};
    for (const auto& row : progress)
        EXPECT_EQ(gui::ProgressPosition(row.index, row.count), row.position) << row.index << " of " << row.count;
}

// The cell uses the current locale's decimal point; an empty file gives 0.0 KB and a missing one
// gives an empty text.
TEST_F(MainWindowTest, FileSizeCellsFromRealFiles) {
    writeFile("a.bin", QByteArray(1536, 'x'));
    writeFile("empty.bin", QByteArray());
    const QString decimal = QLocale().decimalPoint();
    EXPECT_EQ(gui::FileSizeText(pictures() + "/a.bin"), "1" + decimal + "5 KB");
    EXPECT_EQ(gui::FileSizeText(pictures() + "/empty.bin"), "0" + decimal + "0 KB");
    EXPECT_EQ(gui::FileSizeText(pictures() + "/missing.bin"), "");
}

// The dialog returns one real 40 by 30 picture and one missing path. Both are listed, and the
// missing one gets blank size cells.
TEST_F(MainWindowTest, AddFilesDialogFillsEveryCell) {
    const QString a = makePicture("a.png", 40, 30);
    const QString missing = pictures() + "/missing.png";
    dialogs_->filesToOpen = {a, missing};
    click("btnAddFile");
    TaskList* list = form().taskList();
    ASSERT_EQ(list->entryCount(), 2);
    EXPECT_EQ(list->cellText(0, TaskList::kFileName), "a.png");
    EXPECT_EQ(list->cellText(0, TaskList::kPath), pictures() + "/");
    EXPECT_EQ(list->cellText(0, TaskList::kSize), "40 * 30");
    EXPECT_EQ(list->cellText(0, TaskList::kFileSize), gui::FileSizeText(a));
    EXPECT_EQ(list->cellText(0, TaskList::kStatus), "Ready");
    EXPECT_EQ(list->fullPathAt(0), a);
    EXPECT_EQ(list->cellText(1, TaskList::kSize), "");
    EXPECT_EQ(list->cellText(1, TaskList::kFileSize), "");
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::TaskListCount), "Task List:2");
    // The file size caption ends with a space, and the test compares the captions exactly.
    const QStringList captions = {"File Name", "Path", "Size", "File Size ", "Status"};
    const int widths[] = {130, 230, 100, 120, 70};
    int total = 0;
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
        // Path takes the width the others leave, never less than its own.
        if (column == TaskList::kPath)
            EXPECT_GE(list->columnWidth(column), widths[column]);
        else
            EXPECT_EQ(list->columnWidth(column), widths[column]);
        // The five widths add up to 650, so a viewport narrower than that leaves the total at 650
        // and the columns scroll.
        total += list->columnWidth(column);
    }
    // The columns fill the viewport exactly whenever it is wider than 650.
    EXPECT_EQ(total, std::max(list->viewport()->width(), 650));
    form().resize(form().width() + 200, form().height());
    QApplication::processEvents();
    // After widening, only Path grows: the viewport width minus 130 + 100 + 120 + 70 = 420 for the
    // other columns.
    EXPECT_EQ(list->columnWidth(TaskList::kPath), list->viewport()->width() - 420);
}

// The plain path, a path going through ".." back into the folder, a symbolic link, the Add Files
// dialog and the Add Folder dialog all lead to the same file, and it is listed once.
TEST_F(MainWindowTest, SameFileFromSeveralAddPathsIsListedOnce) {
    const QString a = makePicture("a.png");
    ASSERT_TRUE(QFile::link(a, pictures() + "/link.png"));
    TaskList* list = form().taskList();
    EXPECT_TRUE(list->AddFileToTaskList(a));
    // The thumbnail path gets a size text of its own, yet it is still refused as a duplicate.
    EXPECT_FALSE(list->AddThumbToTaskList(pictures() + "/../" + QFileInfo(pictures()).fileName() + "/a.png", "1 * 1"));
    EXPECT_FALSE(list->AddFileToTaskList(pictures() + "/link.png"));
    dialogs_->filesToOpen = {a};
    click("btnAddFile");
    dialogs_->folderToBrowse = pictures();
    click("btnAddDir");
    EXPECT_EQ(list->entryCount(), 1);
    // Once removed, the file can come back.
    list->selectRow(0);
    click("btnRemove");
    EXPECT_TRUE(list->AddFileToTaskList(a));
}

// Only the folder's own images are taken. The upper-case extension counts, while the hidden file,
// the text file and the subfolder's picture are left out.
TEST_F(MainWindowTest, AddFolderTakesMatchingFilesOfThatFolderOnly) {
    makePicture("b.png");
    makePicture("A.PNG");
    makePicture(".hidden.png");
    writeFile("notes.txt", "text");
    QDir(pictures()).mkdir("sub");
    makePicture("sub/c.png");
    dialogs_->folderToBrowse = pictures();
    click("btnAddDir");
    EXPECT_EQ(form().taskList()->fullPaths(), QStringList({pictures() + "/A.PNG", pictures() + "/b.png"}));
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::TaskListCount), "Task List:2");
}

// The folder's files, then each subfolder's, whatever their depth; hidden folders and files
// that do not match are left out.
TEST_F(MainWindowTest, AddFolderWithSubfoldersTakesTheWholeTree) {
    makePicture("b.png");
    writeFile("notes.txt", "text");
    QDir(pictures()).mkpath("sub/deeper");
    QDir(pictures()).mkpath(".hidden");
    makePicture("sub/c.png");
    makePicture("sub/deeper/a.png");
    makePicture(".hidden/d.png");
    dialogs_->folderToBrowse = pictures();
    // The whole-tree add is run through its command action, since no button is clicked for it.
    form().commandAction(gui::MainCommand::AddFolderTree)->trigger();
    EXPECT_EQ(form().taskList()->fullPaths(),
              QStringList({pictures() + "/b.png", pictures() + "/sub/c.png", pictures() + "/sub/deeper/a.png"}));
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::TaskListCount), "Task List:3");
}

// The dropped folder gives only x.png and the dropped text file is skipped. Drops are added later,
// so the test waits for two entries before it checks them.
TEST_F(MainWindowTest, FilesAndFoldersDroppedFromTheFileManager) {
    QDir(pictures()).mkdir("dropped");
    makePicture("dropped/x.png");
    writeFile("dropped/readme.txt", "text");
    const QString single = makePicture("single.png");
    writeFile("notes.txt", "text");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pictures() + "/dropped"), QUrl::fromLocalFile(single),
                  QUrl::fromLocalFile(pictures() + "/notes.txt")});
    DropOnTaskList(form(), data);
    ASSERT_TRUE(WaitUntil([this]() { return form().taskList()->entryCount() == 2; }));
    EXPECT_EQ(form().taskList()->fullPaths(), QStringList({pictures() + "/dropped/x.png", single}));
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::TaskListCount), "Task List:2");
}

// Four rows "0".."3"; each case sets the current row and selection, runs commands and
// checks the order of the rows and the current row afterwards.
TEST_F(MainWindowTest, UpDownRemoveSequences) {
    // A currentRow of -1 means no current row. expectedOrder is the rows' file names joined, each
    // name being the digit the row started as.
    struct Case {
        const char* name;
        int currentRow;
        QList<int> selected;
        std::vector<const char*> buttons;
        QString expectedOrder;
        int expectedCurrent;
    };
    const Case cases[] = {
        {"up twice then stuck at the top", 2, {2}, {"btnUp", "btnUp", "btnUp"}, "2013", 0},
        {"down from the last row", 3, {3}, {"btnDown"}, "0123", 3},
        {"down before any click", -1, {}, {"btnDown", "btnUp"}, "0123", -1},
        {"down twice", 1, {1}, {"btnDown", "btnDown"}, "0231", 3},
        {"remove rows 1 and 3", 2, {1, 3}, {"btnRemove", "btnUp", "btnDown"}, "02", -1},
        {"remove without selection", 1, {}, {"btnRemove"}, "0123", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskList* list = form().taskList();
        // Each case rebuilds the list from four paths with no files behind them, added with an
        // empty size text.
        list->clearEntries();
        for (int i = 0; i < 4; ++i) list->AddThumbToTaskList(QStringLiteral("%1/%2").arg(pictures()).arg(i), "");
        list->clearSelection();
        for (int row : c.selected)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current row is set after the selection, so the cases can pick a current row that is
        // not selected.
        list->setCurrentTaskRow(c.currentRow);
        for (const char* button : c.buttons) click(button);
        QString order;
        for (int row = 0; row < list->entryCount(); ++row) order += list->cellText(row, TaskList::kFileName);
        EXPECT_EQ(order, c.expectedOrder);
        EXPECT_EQ(list->currentTaskRow(), c.expectedCurrent);
        // With no row removed, the selected indexes stay as they were set even though the rows
        // moved under them. In "down twice", {1} stays selected while the row that was 1 is now at
        // 3. After a removal no row stays selected.
        EXPECT_EQ(list->selectedRowIndexes(), c.expectedOrder.size() == 4 ? c.selected : QList<int>());
    }
}

TEST_F(MainWindowTest, ClickingARowMakesItCurrentAndPreviewsIt) {
    TaskList* list = form().taskList();
    for (const char* name : {"a.png", "b.png", "c.png"}) list->AddFileToTaskList(makePicture(name, 24, 12));
    const QRect row1 = list->visualRect(list->model()->index(1, 0));
    // The click lands in the middle of row 1 of the viewport, as a user's mouse click would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1.center());
    EXPECT_EQ(list->currentTaskRow(), 1);
    // The preview loads later, so the test waits until the status panel shows b.png's path.
    ASSERT_TRUE(WaitUntil(
        [this] { return form().statusPanels()->panelText(gui::StatusPanels::PreviewPath) == pictures() + "/b.png"; }));
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::PreviewSize), "24 * 12");
    click("btnUp");
    EXPECT_EQ(list->cellText(0, TaskList::kFileName), "b.png");
    EXPECT_EQ(list->currentTaskRow(), 0);
}

// Ten ways of adding are tried in turn. Each one clears the list, adds, waits for at least one
// entry, and every file size cell must equal FileSizeText of its path.
TEST_F(MainWindowTest, FileSizeReadsTheSameOnEveryAddPath) {
    // Small pictures: the browser's whole kilobytes ("1 KB") and the task list's one decimal
    // ("0.x KB") differ for every one of them.
    const QString a = makePicture("a.png", 40, 30);
    makePicture("b.png", 20, 10);
    openFolderAndWait(pictures());
    TaskList* list = form().taskList();
    // Builds a drop carrying a single format of data and drops it on the task list.
    const auto dropped = [this](const char* format, const QByteArray& data) {
        QMimeData mime;
        mime.setData(QLatin1String(format), data);
        DropOnTaskList(form(), mime);
    };
    const struct {
        const char* path;
        std::function<void()> add;
    } paths[] = {
        {"Add files",
         [&] {
             dialogs_->filesToOpen = {a};
             click("btnAddFile");
         }},
        {"Add folder",
         [&] {
             dialogs_->folderToBrowse = pictures();
             click("btnAddDir");
         }},
        {"thumbnails, Add Selected",
         [&] {
             // Checks the second thumbnail before Add Selected.
             form().thumbnails()->setChecked(1, true);
             click("btnAdd");
         }},
        {"thumbnails, Add All", [&] { click("btnAddAll"); }},
        {"thumbnail popup",
         [&] {
             form().thumbnails()->highlight(0);
             form().cmiAddClick();
         }},
        {"thumbnail dropped", [&] { dropped(gui::kThumbnailMime, ("0\n" + a).toUtf8()); }},
        {"folder dropped", [&] { dropped(gui::kFolderTreeMime, pictures().toUtf8()); }},
        {"details, Add Selected",
         [&] {
             click("btnDetail");
             // Switches to the details view and selects its first row.
             form().fileList()->selectRows({0});
             click("btnAdd");
         }},
        {"details, Add All", [&] { click("btnAddAll"); }},
        {"file list dropped",
         [&] {
             // Row 1 of the file list is selected before the file list's drop is made.
             form().fileList()->selectRows({1});
             dropped(gui::kFileListMime, pictures().toUtf8());
         }},
    };
    for (const auto& row : paths) {
        list->clearEntries();
        row.add();
        // Allows five seconds, because dropped data is added later.
        ASSERT_TRUE(WaitUntil([list] { return list->entryCount() > 0; }, 5000)) << row.path;
        for (int i = 0; i < list->entryCount(); ++i) {
            const QString text = list->cellText(i, TaskList::kFileSize);
            EXPECT_EQ(text, gui::FileSizeText(list->fullPathAt(i))) << row.path;
            // Requiring the decimal point tells the task list's one-decimal text apart from the
            // browser's whole kilobytes.
            EXPECT_TRUE(text.contains(QLocale().decimalPoint())) << row.path << ": " << text.toStdString();
        }
    }
}

// The preview is blanked only when its own file leaves the list, by Remove or by Clear. Removing
// another row, or clearing a list that never held the previewed file, leaves it alone.
TEST_F(MainWindowTest, PreviewIsBlankedWhenItsFileLeavesTheTaskList) {
    const QString a = makePicture("a.png");
    const QString b = makePicture("b.png");
    dialogs_->filesToOpen = {a, b};
    click("btnAddFile");
    TaskList* list = form().taskList();
    // Loads a file into the preview and waits until the status panel shows its path.
    const auto preview = [this](const QString& path) {
        form().preview()->loadFile(path);
        ASSERT_TRUE(
            WaitUntil([&] { return form().statusPanels()->panelText(gui::StatusPanels::PreviewPath) == path; }));
    };
    const auto selectOnly = [list](int row) {
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };

    preview(a);
    selectOnly(1);
    // Row 1 is b.png, but a.png is the one previewed.
    click("btnRemove");  // another file: the preview stays
    EXPECT_EQ(form().preview()->path(), a);
    selectOnly(0);
    click("btnRemove");
    EXPECT_EQ(form().preview()->path(), "");
    EXPECT_TRUE(form().preview()->image().isNull());
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::PreviewPath), "");

    // The dialog still returns a and b, and the list is empty again by now, so both are listed
    // again.
    click("btnAddFile");
    preview(b);
    // The answer confirms the question Clear asks.
    dialogs_->answers = {true};
    click("btnClear");
    EXPECT_EQ(form().preview()->path(), "");

    // A file previewed from the browser and never listed is left alone.
    click("btnAddFile");
    const QString c = makePicture("c.png");
    preview(c);
    dialogs_->answers = {true};
    click("btnClear");
    EXPECT_EQ(form().preview()->path(), c);
}

// Key events reach the list only once its window is active, hence the wait before the keys are
// sent.
TEST_F(MainWindowTest, KeyboardInTheTaskListActsLikeAClick) {
    const QString a = makePicture("a.png");
    const QString b = makePicture("b.png");
    dialogs_->filesToOpen = {a, b};
    click("btnAddFile");
    TaskList* list = form().taskList();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentTaskRow(), 1);
    // The keyboard move loads the preview later, just as a click does.
    ASSERT_TRUE(WaitUntil([&] { return form().preview()->path() == b; }));
    click("btnUp");  // the row the keyboard moved to is the one Up moves
    EXPECT_EQ(list->fullPaths(), (QStringList{b, a}));
}

// An empty list clears without asking. Otherwise the first answer, No, keeps the entry, and the
// second, Yes, clears it, sets the current row to -1 and shows a count of 0.
TEST_F(MainWindowTest, ClearAsksAndHonoursTheAnswer) {
    click("btnClear");
    EXPECT_TRUE(dialogs_->shown.empty());  // an empty list asks nothing

    form().taskList()->AddThumbToTaskList(pictures() + "/a.png", "");
    form().taskList()->setCurrentTaskRow(0);
    dialogs_->answers = {false, true};
    click("btnClear");
    EXPECT_EQ(form().taskList()->entryCount(), 1);
    click("btnClear");
    EXPECT_EQ(form().taskList()->entryCount(), 0);
    EXPECT_EQ(form().taskList()->currentTaskRow(), -1);
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::TaskListCount), "Task List:0");
    // Only two questions were put, because the first click on the empty list asked nothing.
    ASSERT_EQ(dialogs_->shown.size(), 2u);
    EXPECT_EQ(dialogs_->shown[0].kind, "question");
    EXPECT_EQ(dialogs_->shown[0].caption, "Query");
    EXPECT_EQ(dialogs_->shown[0].text, "Are you sure to clear the Task List?");
}

TEST_F(MainWindowTest, TaskListPopupEnabling) {
    struct Case {
        int rows;
        QList<int> selected;
        bool up, down, remove, clear;
    };
    // With rows 1 and 2 selected, Down stays on even though row 2 is the last, while row 2
    // selected alone turns it off. With no row selected only Clear is on, and with no rows at all
    // Clear is off too.
    const Case cases[] = {
        {0, {}, false, false, false, false}, {3, {}, false, false, false, true}, {3, {0}, false, true, true, true},
        {3, {1, 2}, true, true, true, true}, {3, {2}, true, false, true, true},  {1, {0}, false, false, true, true},
    };
    QMenu* popup = form().taskListPopup();
    const auto item = [popup](const char* name) { return popup->findChild<QAction*>(QLatin1String(name)); };
    for (const Case& c : cases) {
        TaskList* list = form().taskList();
        list->clearEntries();
        for (int i = 0; i < c.rows; ++i) list->AddThumbToTaskList(QStringLiteral("%1/%2").arg(pictures()).arg(i), "");
        for (int row : c.selected)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Opening the popup sets each item's enabling from the list as it is now.
        form().ppmListPopup();
        const QString trace = QStringLiteral("%1 rows, selected %2").arg(c.rows).arg(c.selected.size());
        EXPECT_EQ(item("cmiUp")->isEnabled(), c.up) << trace.toStdString();
        EXPECT_EQ(item("cmiDown")->isEnabled(), c.down) << trace.toStdString();
        EXPECT_EQ(item("cmiRemove")->isEnabled(), c.remove) << trace.toStdString();
        EXPECT_EQ(item("cmiClear")->isEnabled(), c.clear) << trace.toStdString();
        EXPECT_TRUE(item("cmiAddFile")->isEnabled());
        EXPECT_TRUE(item("cmiAddFolder")->isEnabled());
    }
}

// On an empty list, each of the seven buttons shows the same information once and emits no mode
// signal.
TEST_F(MainWindowTest, OperationsRefuseAnEmptyTaskList) {
    QSignalSpy single(&form(), &gui::MainWindow::singleModeRequested);
    QSignalSpy advanced(&form(), &gui::MainWindow::advancedModeRequested);
    for (const char* button :
         {"btnConvert", "btnResize", "btnRotate", "btnRename", "btnDateTime", "btnWatermark", "btnAdvanced"})
        click(button);
    ASSERT_EQ(dialogs_->shown.size(), 7u);
    for (const auto& shown : dialogs_->shown) {
        EXPECT_EQ(shown.kind, "information");
        EXPECT_EQ(shown.caption, "Information");
        EXPECT_EQ(shown.text, "Please add images to Task List.");
    }
    EXPECT_EQ(single.count(), 0);
    EXPECT_EQ(advanced.count(), 0);

    // With one entry, Rename asks for single mode with the argument 3, Advanced asks for advanced
    // mode, and no new message is shown.
    form().taskList()->AddFileToTaskList(makePicture("a.png"));
    click("btnRename");
    click("btnAdvanced");
    ASSERT_EQ(single.count(), 1);
    EXPECT_EQ(single.at(0).at(0).toInt(), 3);
    EXPECT_EQ(advanced.count(), 1);
    EXPECT_EQ(dialogs_->shown.size(), 7u);
}

// With no version stored the caption reads V1.8. Once Option.ini in the home folder names 2.0, a
// window built afterwards shows V2.0.
TEST_F(MainWindowTest, CaptionCarriesTheVersionFromTheSettingsFile) {
    EXPECT_EQ(form().windowTitle(), "Tolvane V1.8");
    WriteBytes(home() + "/Option.ini", "[General]\r\nVersion=2.0\r\n");
    EXPECT_EQ(gui::MainWindow().windowTitle(), "Tolvane V2.0");
}

}  // namespace
}  // namespace tolvane::test
