// The folder browser: the thumbnail grid, the pictures (asked for the tiles in view only,
// failures shown in their tile, not rebuilt for the same folder, cancelled by another
// folder), highlighting, the filter, the views and the preview's status panels.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <cstdio>

#include "MainWindowFixture.h"
#include "core/common/NativeName.h"
#include "core/platform/Thumbnails.h"
#include "gui/app/FileListView.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/SizeTexts.h"
#include "gui/app/StatusPanels.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::ThumbnailView;

QList<gui::ThumbnailEntry> NumberedFiles(int count) {
    QList<gui::ThumbnailEntry> files;
    for (int i = 0; i < count; ++i)
        files.append({QStringLiteral("/x/%1.png").arg(i), QStringLiteral("%1.png").arg(i), "1 KB"});
    return files;
}

// The text a tooltip shows for a point of the view's viewport.
QString ToolTipAt(ThumbnailView& view, QPoint contentsPoint) {
    const QPoint at = contentsPoint - QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ThumbnailGridTest, ColumnsFollowTheScrollBoxWidth) {
    ThumbnailView view;
    view.resize(700 + 2 * view.frameWidth(), 260);
    view.show();
    view.setFiles(NumberedFiles(40));
    view.showPicture({6, true, {QImage(20, 10, QImage::Format_RGB32), 20, 10}});
    view.resize(700 + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width(), 260);
    EXPECT_EQ(view.columns(), 6);
    EXPECT_EQ(view.tileRect(5).topLeft(), QPoint(550, 0));
    EXPECT_EQ(view.tileRect(6), QRect(0, 102, 107, 98));
    EXPECT_EQ(view.fileNameAt(6), "6.png");
    // Each part of a tile has its hint: the picture its path, the box the image size, the
    // rest of the tile the file size.
    EXPECT_EQ(ToolTipAt(view, QPoint(3 + 51, 102 + 5 + 35)), "/x/6.png");
    EXPECT_EQ(ToolTipAt(view, QPoint(3 + 50, 102 + 76 + 8)), "20 * 10");
    EXPECT_EQ(ToolTipAt(view, QPoint(1, 102 + 1)), "1 KB");

    view.verticalScrollBar()->setValue(102);
    view.resize(1000 + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width(), 260);
    EXPECT_EQ(view.columns(), 9);
    EXPECT_EQ(view.tileRect(9).topLeft(), QPoint(0, 102));
    EXPECT_EQ(view.tileRect(8).topLeft(), QPoint(880, 0));
    EXPECT_EQ(view.verticalScrollBar()->value(), 102);

    view.resize(60, 260);  // narrower than one tile: still one column
    EXPECT_EQ(view.columns(), 1);
    EXPECT_EQ(view.tileRect(1).topLeft(), QPoint(0, 102));
}

// Listing costs no decode: only the tiles in view (and a row ahead) are asked for; scrolling
// asks for the new ones and gives up the old; pictures far out of view are let go.
TEST(ThumbnailGridTest, AsksOnlyForThePicturesInView) {
    ThumbnailView view;
    view.resize(340 + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width(),
                204 + 2 * view.frameWidth());
    view.show();
    QList<int> asked;  // every row asked for since the last clear
    QList<gui::ThumbnailJob> latest;
    QObject::connect(&view, &ThumbnailView::picturesWanted, [&](const QList<gui::ThumbnailJob>& jobs) {
        latest = jobs;
        for (const gui::ThumbnailJob& job : jobs) {
            asked << job.fileIndex;
            view.showPicture({job.fileIndex, true, {QImage(20, 10, QImage::Format_RGB32), 20, 10}});
        }
    });
    const auto settle = [&] { ASSERT_TRUE(WaitUntil([&] { return !view.isAboutToAsk(); })); };
    const auto rows = [](int first, int last) {
        QList<int> all;
        for (int row = first; row <= last; ++row) all << row;
        return all;
    };
    view.setFiles(NumberedFiles(3000));
    settle();
    ASSERT_EQ(view.columns(), 3);
    EXPECT_EQ(asked, rows(0, 8));  // two rows in view and one ahead

    asked.clear();
    view.verticalScrollBar()->setValue(500 * 102);
    settle();
    EXPECT_EQ(asked, rows(1500, 1508));
    // The first screen is far enough away to be let go, and built again when it comes back.
    EXPECT_LE(view.thumbnailModel()->heldPictureCount(), 9 + 2 * 500);
    EXPECT_EQ(view.thumbnailModel()->pictureState(0), gui::ThumbnailModel::Picture::Wanted);
    EXPECT_EQ(view.sizeTextAt(0), "20 * 10");  // the size stays known

    asked.clear();
    view.verticalScrollBar()->setValue(0);
    settle();
    EXPECT_EQ(asked, rows(0, 8));

    view.hide();  // a hidden view wants nothing: the builds under way stop
    settle();
    EXPECT_TRUE(latest.isEmpty());
}

TEST(ThumbnailPictureTest, KeepsOnlyAReducedPicture) {
    const QImage big = MakeTestPicture(1200, 600);
    const QImage small = platform::ReduceToFit(big, ThumbnailView::kPictureBox);
    EXPECT_EQ(small.size(), QSize(102, 51));
    const QImage tiny = platform::ReduceToFit(MakeTestPicture(16, 16), ThumbnailView::kPictureBox);
    EXPECT_EQ(tiny.size(), QSize(16, 16));  // never enlarged
}

// A name written in another encoding than UTF-8 is listed under its own bytes, so its picture
// is read and the path handed on opens the same file.
TEST_F(MainWindowTest, NameThatIsNotUtf8IsListedAndRead) {
    makePicture("a.png", 50, 40);
    const QByteArray foreign = QFile::encodeName(pictures()) + "/caf\xE9.png";
    ASSERT_EQ(::rename(QFile::encodeName(pictures() + "/a.png").constData(), foreign.constData()), 0);
    openFolderAndWait(pictures());
    ThumbnailView* view = form().thumbnails();
    ASSERT_EQ(view->count(), 1);
    EXPECT_EQ(NativeName(view->fullPathAt(0)), foreign);
    EXPECT_EQ(view->sizeTextAt(0), "50 * 40");
}

// A tile is named by its file for a screen reader, and described by the image size.
TEST_F(MainWindowTest, ThumbnailTilesAreNamedByTheirFile) {
    makePicture("a.png", 50, 40);
    openFolderAndWait(pictures());
    ThumbnailView* view = form().thumbnails();
    ASSERT_EQ(view->count(), 1);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->childCount(), 1);
    QAccessibleInterface* tile = list->child(0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->text(QAccessible::Name), "Picture of a.png");
    EXPECT_EQ(tile->text(QAccessible::Description), "50 * 40");
}

// A file whose picture cannot be made keeps its tile, which says so; no message.
TEST_F(MainWindowTest, UnreadableFileKeepsItsTileWithASign) {
    makePicture("a.png", 50, 40);
    writeFile("b.png", "this is not a PNG file");
    makePicture("c.png", 30, 20);
    openFolderAndWait(pictures());
    ThumbnailView* view = form().thumbnails();
    ASSERT_EQ(view->count(), 3);
    EXPECT_EQ(view->fullPathAt(1), pictures() + "/b.png");
    EXPECT_TRUE(view->isUnreadable(1));
    EXPECT_FALSE(view->isUnreadable(2));
    EXPECT_EQ(view->sizeTextAt(1), "");
    EXPECT_EQ(view->sizeTextAt(2), "30 * 20");
    EXPECT_EQ(view->tileRect(2).topLeft(), QPoint(220, 0));
    const QModelIndex tile = view->model()->index(1, 0);
    EXPECT_EQ(tile.data(Qt::AccessibleDescriptionRole).toString(), "Cannot be read");
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::FolderTotal), "Total:3");
    EXPECT_EQ(control<QGroupBox>("gpbFile")->title(), "Double click to view the image. - " + pictures());
    EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(MainWindowTest, SameFolderIsNotRebuiltAnotherFolderIs) {
    makePicture("a.png");
    QDir(pictures()).mkdir("other");
    makePicture("other/x.png");
    makePicture("other/y.png");
    openFolderAndWait(pictures());
    int resets = 0;
    QObject::connect(form().thumbnails()->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    openFolderAndWait(pictures());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(form().thumbnails()->count(), 1);
    openFolderAndWait(pictures() + "/other");
    EXPECT_GT(resets, 0);
    EXPECT_EQ(form().thumbnails()->count(), 2);
}

TEST_F(MainWindowTest, AnotherFolderCancelsARunningBuild) {
    QDir(pictures()).mkdir("many");
    QDir(pictures()).mkdir("few");
    for (int i = 0; i < 40; ++i)
        MakeTestPicture(800, 600, i).save(QStringLiteral("%1/many/%2.png").arg(pictures()).arg(i, 2, 10, QChar('0')));
    makePicture("few/only.png");
    ASSERT_TRUE(form().openFolder(pictures() + "/many"));
    EXPECT_TRUE(form().isBuildingThumbnails());
    openFolderAndWait(pictures() + "/few");
    // Let any late result of the first build arrive: it must be dropped.
    WaitUntil([] { return false; }, 300);
    ASSERT_EQ(form().thumbnails()->count(), 1);
    EXPECT_EQ(form().thumbnails()->fullPathAt(0), pictures() + "/few/only.png");
}

TEST_F(MainWindowTest, SelectAllHighlightsTheLastChangedThumbnail) {
    for (const char* name : {"a.png", "b.png", "c.png"}) makePicture(name);
    openFolderAndWait(pictures());
    ThumbnailView* view = form().thumbnails();
    form().cmiSelectClick();
    EXPECT_EQ(view->highlightedIndex(), 2);
    EXPECT_TRUE(view->isNavy(2));
    EXPECT_FALSE(view->isNavy(0));
    ASSERT_TRUE(WaitUntil(
        [&] { return form().statusPanels()->panelText(gui::StatusPanels::PreviewPath) == view->fullPathAt(2); }));

    // All boxes are checked already: nothing changes, the highlight stays where it is.
    view->highlight(0);
    form().cmiSelectClick();
    EXPECT_EQ(view->highlightedIndex(), 0);

    form().cmiDeselectClick();
    EXPECT_EQ(view->highlightedIndex(), 2);
    EXPECT_FALSE(view->isChecked(1));
}

TEST_F(MainWindowTest, ThumbnailPopupAndAddCommands) {
    QMenu* popup = form().thumbnailPopup();
    form().ppmThumbPopup();
    for (QAction* action : popup->actions()) EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

    makePicture("a.png", 40, 30);
    writeFile("b.png", QByteArray(1500, 'x'));  // unreadable, but it has a tile like any file
    makePicture("c.png", 20, 20);
    openFolderAndWait(pictures());
    form().ppmThumbPopup();
    for (QAction* action : popup->actions()) EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();

    // Nothing highlighted: "Add to Task List" does nothing.
    form().cmiAddClick();
    EXPECT_EQ(form().taskList()->entryCount(), 0);

    form().thumbnails()->highlight(2);
    form().cmiAddClick();
    ASSERT_EQ(form().taskList()->entryCount(), 1);
    EXPECT_TRUE(form().thumbnails()->isChecked(2));
    EXPECT_EQ(form().taskList()->fullPathAt(0), pictures() + "/c.png");
    EXPECT_EQ(form().taskList()->cellText(0, gui::TaskList::kSize), "20 * 20");
    EXPECT_EQ(form().taskList()->cellText(0, gui::TaskList::kFileSize), gui::FileSizeText(pictures() + "/c.png"));

    click("btnAddAll");
    EXPECT_EQ(form().taskList()->fullPaths(),
              QStringList({pictures() + "/c.png", pictures() + "/a.png", pictures() + "/b.png"}));
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::TaskListCount), "Task List:3");
}

TEST_F(MainWindowTest, DropsFromTheBrowserAddToTheTaskList) {
    makePicture("a.png", 40, 30);
    makePicture("b.png", 20, 10);
    openFolderAndWait(pictures());
    QMimeData thumbnail;
    thumbnail.setData(gui::kThumbnailMime, ("1\n" + pictures() + "/b.png").toUtf8());
    DropOnTaskList(form(), thumbnail);
    ASSERT_TRUE(WaitUntil([this] { return form().taskList()->entryCount() == 1; }));
    EXPECT_EQ(form().taskList()->cellText(0, gui::TaskList::kSize), "20 * 10");
    EXPECT_EQ(form().taskList()->cellText(0, gui::TaskList::kFileSize), gui::FileSizeText(pictures() + "/b.png"));

    QMimeData folder;
    folder.setData(gui::kFolderTreeMime, pictures().toUtf8());
    DropOnTaskList(form(), folder);
    ASSERT_TRUE(WaitUntil([this] { return form().taskList()->entryCount() == 2; }));
    EXPECT_EQ(form().taskList()->fullPaths(), QStringList({pictures() + "/b.png", pictures() + "/a.png"}));
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::TaskListCount), "Task List:2");

    QMimeData foreign;
    foreign.setText("not a file");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form().taskList()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainWindowTest, DetailViewFilterSelectionAndPreviewStatus) {
    makePicture("a.png", 40, 30);
    writeFile("b.gif", "GIF89a");
    writeFile("C.GIF", "GIF89a");
    writeFile("notes.txt", "text");
    click("btnDetail");
    ASSERT_TRUE(form().openFolder(pictures()));
    gui::FileListView* list = form().fileList();
    EXPECT_EQ(list->rowCountShown(), 3);

    auto* format = control<QComboBox>("cmbFormat");
    format->setCurrentIndex(format->findText("GIF images (*.gif)"));
    EXPECT_EQ(format->toolTip(), "GIF images (*.gif)");
    ASSERT_EQ(list->rowCountShown(), 2);
    EXPECT_EQ(list->rowCaption(0), "b.gif");
    EXPECT_EQ(list->rowCaption(1), "C.GIF");
    EXPECT_EQ(list->rowSizeText(0), "1 KB");
    format->setCurrentIndex(0);
    EXPECT_EQ(list->rowCountShown(), 3);

    list->selectRows({0, 2});
    click("btnAdd");
    EXPECT_EQ(form().taskList()->fullPaths(), QStringList({pictures() + "/a.png", pictures() + "/C.GIF"}));

    // A click on a row previews it; the status bar describes it; a folder click blanks it.
    form().preview()->loadFile(pictures() + "/a.png");
    ASSERT_TRUE(
        WaitUntil([this] { return !form().statusPanels()->panelText(gui::StatusPanels::PreviewPath).isEmpty(); }));
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::PreviewPath), pictures() + "/a.png");
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::PreviewSize), "40 * 30");
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::PreviewDepth), "24 Bit");
    form().openFolder(pictures());
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::PreviewPath), "");
    EXPECT_EQ(form().statusPanels()->panelText(gui::StatusPanels::PreviewSize), "");
    EXPECT_TRUE(form().preview()->image().isNull());
    EXPECT_EQ(form().thumbnails()->count(), 0);  // the detail view builds nothing

    click("btnThumb");
    ASSERT_TRUE(WaitUntil([this] { return !form().isBuildingThumbnails(); }));
    EXPECT_EQ(form().thumbnails()->count(), 3);         // every listed file has a tile
    EXPECT_TRUE(form().thumbnails()->isUnreadable(1));  // the two GIFs are not images
    EXPECT_TRUE(control<gui::FileListView>("FileList")->isHidden());
}

}  // namespace
}  // namespace tolvane::test
