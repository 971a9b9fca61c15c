// What the main window remembers between runs, and what it does with values that no longer
// make sense.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QSplitter>

#include "MainWindowFixture.h"
#include "core/imaging/ImageFiles.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "gui/app/FileListView.h"
#include "gui/app/FolderTree.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

// Looks the splitter up by its object name and returns its pane sizes in pixels, so the name must
// be one of the window's splitters.
QList<int> SizesOf(gui::MainWindow& form, const char* splitter) {
    return form.findChild<QSplitter*>(QLatin1String(splitter))->sizes();
}

// Two of the three panes keep their width when the window grows by 300 by 300, and the right
// splitter's first pane takes more than 100 of the extra pixels, so the extra room goes mostly to
// the thumbnails.
TEST_F(MainWindowTest, PanesStartAtTheirUsualSizesAndShareAGrowingWindow) {
    EXPECT_EQ(SizesOf(form(), "SeSkinSplitter1").value(0), 225);
    EXPECT_EQ(SizesOf(form(), "splLeft").value(1), 189);
    EXPECT_EQ(SizesOf(form(), "splRight").value(0), 202);
    form().resize(form().width() + 300, form().height() + 300);
    QApplication::processEvents();
    EXPECT_EQ(SizesOf(form(), "SeSkinSplitter1").value(0), 225);
    EXPECT_EQ(SizesOf(form(), "splLeft").value(1), 189);
    EXPECT_GT(SizesOf(form(), "splRight").value(0), 202 + 100);  // more thumbnails, not only more task list
}

// Sets a folder, filter index 5, the details view, a frame and a 260-pixel left pane, then closes
// the window so it stores them, and checks that each one returns in a new window.
TEST_F(MainWindowTest, FolderViewFilterPlaceAndPanesComeBackAfterARestart) {
    makePicture("a.png");
    makePicture("b.gif");
    form().openFolder(pictures());
    control<QComboBox>("cmbFormat")->setCurrentIndex(5);  // GIF images
    click("btnDetail");
    const QRect frame(40, 30, 700, 520);
    form().setGeometry(frame);
    QApplication::processEvents();
    auto* main = form().findChild<QSplitter*>("SeSkinSplitter1");
    // Keeps the sum of both panes so that the 260 split changes only where the divider sits, not
    // the width the splitter fills.
    const int total = main->sizes()[0] + main->sizes()[1];
    main->setSizes({260, total - 260});
    closeForm();

    // Reads the settings file directly, after closeForm stored it and before the next form() reads
    // it again.
    const settings::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.readString("MainWindow", "Folder"), pictures());
    EXPECT_EQ(ini.readString("MainWindow", "View"), "Details");

    // This form() builds a new window, because closeForm deleted the old one.
    EXPECT_EQ(form().folderTree()->selectedPath(), pictures());
    EXPECT_EQ(control<QComboBox>("cmbFormat")->currentIndex(), 5);
    EXPECT_FALSE(form().thumbnailViewActive());
    EXPECT_TRUE(form().fileList()->isVisible());
    EXPECT_EQ(form().fileList()->rowCountShown(), 1);  // only b.gif passes the filter
    EXPECT_EQ(form().geometry(), frame);
    EXPECT_EQ(SizesOf(form(), "SeSkinSplitter1").value(0), 260);
}

// Each stored value is wrong in its own way: a missing folder, an unknown view name, filter index
// 99, a position far off screen and a negative pane width. Each one falls back to the usual value
// instead.
TEST_F(MainWindowTest, StoredValuesThatNoLongerFitAreNotRestored) {
    WriteBytes(platform::SettingsFilePath(),
               "[MainWindow]\r\nFolder=/no/such/folder\r\nView=Sideways\r\nFormatFilter=99\r\n"
               "Left=5000\r\nTop=5000\r\nWidth=700\r\nHeight=500\r\nLeftPanelWidth=-4\r\n");
    EXPECT_EQ(form().folderTree()->selectedPath(), QDir::homePath());
    EXPECT_EQ(control<QComboBox>("cmbFormat")->currentIndex(), 0);
    EXPECT_TRUE(form().thumbnailViewActive());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window comes back from the stored 5000,5000, so only its centre is required to lie on
    // the available screen.
    EXPECT_TRUE(screen.contains(form().geometry().center())) << form().geometry().x() << "," << form().geometry().y();
    // The stored size is kept but clipped to the screen, so a screen 640 pixels wide gives 640 by
    // 500.
    EXPECT_EQ(form().geometry().size(), QSize(std::min(700, screen.width()), std::min(500, screen.height())));
    EXPECT_EQ(SizesOf(form(), "SeSkinSplitter1").value(0), 225);
}

// The 40 by 30 picture has 1200 pixels, more than the stored limit of 1000, so loading it throws
// once form() has read and applied the limit.
TEST_F(MainWindowTest, TheStoredPixelLimitHoldsForEveryImageTheWindowsRead) {
    const QString picture = makePicture("big.png", 40, 30);
    settings::IniFile(platform::SettingsFilePath()).writeInteger("Limits", "MaxPixels", 1000);
    form();
    EXPECT_THROW(imaging::LoadImageByExtension(picture), std::exception);
    // The limit stays in force after form() has applied it, so it is set back here; the load that
    // follows shows the reset takes effect.
    imaging::SetPixelLimit(imaging::kDefaultPixelLimit);
    EXPECT_NO_THROW(imaging::LoadImageByExtension(picture));
}

}  // namespace
}  // namespace tolvane::test
