// What the program does with the files it is started with ("Open with" in a file manager).

#include <QDir>

#include "MainWindowFixture.h"
#include "gui/app/StartupArguments.h"
#include "gui/app/TaskList.h"
#include "gui/package/PackageWindow.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

// Of the five arguments, the two pictures are listed, the folder gives only its two images and not
// notes.txt, and the text file and the missing path are dropped, with no package window opened.
TEST_F(MainWindowTest, ImagesAndFoldersGivenAtStartFillTheTaskList) {
    const QString a = makePicture("a.jpg"), b = makePicture("b.png");
    const QString folder = QDir(pictures()).filePath("trip");
    QDir().mkpath(folder);
    MakeTestPicture(8, 8).save(folder + "/c.png", "PNG");
    MakeTestPicture(8, 8).save(folder + "/d.bmp", "BMP");
    WriteBytes(folder + "/notes.txt", "not an image");
    writeFile("readme.txt", "not an image either");

    const QStringList arguments{a, b, folder, QDir(pictures()).filePath("readme.txt"), "/no/such/file.png"};
    // Prepare runs before form() first builds the window, and Open gets that window as soon as it
    // exists.
    gui::PrepareStartupArguments(arguments);
    gui::OpenStartupArguments(form(), arguments);
    EXPECT_EQ(form().taskList()->fullPaths(), QStringList({a, b, folder + "/c.png", folder + "/d.bmp"}));
    EXPECT_EQ(form().findChild<gui::PackageWindow*>(), nullptr);
}

// An .orb file, even an empty one, opens a package window on its Unpack page and adds nothing to
// the task list.
TEST_F(MainWindowTest, APackageGivenAtStartOpensOnTheUnpackPage) {
    writeFile("holiday.orb", "");
    const QStringList arguments{QDir(pictures()).filePath("holiday.orb")};
    gui::PrepareStartupArguments(arguments);
    gui::OpenStartupArguments(form(), arguments);
    auto* window = form().findChild<gui::PackageWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentPage(), gui::PackagePage::Unpack);
    EXPECT_EQ(form().taskList()->entryCount(), 0);
}

}  // namespace
}  // namespace tolvane::test
