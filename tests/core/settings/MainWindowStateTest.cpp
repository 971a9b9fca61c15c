/*
 * Checks that the main window's folder, view, format filter, geometry and panel sizes survive a
 * save and load through the settings file, and that a stored window rectangle is moved back onto
 * the screens when too little of it would show. LoadMainWindowState gives a default-constructed
 * state when its section is absent. PlaceOnScreens takes the stored rectangle and the screen
 * rectangles, with the primary screen first.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/settings/MainWindowState.h"
#include "core/settings/Version.h"
#include "support/TestFiles.h"

using namespace tolvane::settings;

TEST(MainWindowState, StoredInASectionOfItsOwnBesideTheOtherSettings) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("Option.ini"));
    tolvane::test::WriteBytes(file.path(), "[General]\r\nVersion=2.0\r\n");
    // The file holds only the General section, so there is nothing to read and every field keeps
    // its default.
    EXPECT_EQ(LoadMainWindowState(file), MainWindowState{});

    MainWindowState state;
    state.folder = QStringLiteral("/photos/2026 summer");
    state.view = QStringLiteral("Details");
    state.formatFilter = 5;
    // A negative left edge is stored as it is, because a window may sit partly past the left edge
    // of a screen.
    state.left = -20;
    state.top = 30;
    state.width = 1000;
    state.height = 700;
    state.maximized = true;
    state.leftPanelWidth = 300;
    state.previewHeight = 250;
    state.fileViewHeight = 420;
    SaveMainWindowState(file, state);
    EXPECT_EQ(LoadMainWindowState(file), state);
    // Saving the window state leaves the General version text as it was.
    EXPECT_EQ(ReadVersionText(file), "2.0");
    // The state is written under a MainWindow section, so it can be read back one key at a time.
    EXPECT_EQ(file.readString("MainWindow", "View"), "Details");
}

TEST(MainWindowState, AWindowOffEveryScreenIsCentredOnThePrimaryOne) {
    const QRect primary(0, 0, 1280, 800);
    const QRect second(1280, 0, 1920, 1080);
    const struct {
        QRect stored;
        QRect expected;
    } cases[] = {
        {{100, 50, 900, 600}, {100, 50, 900, 600}},      // on the primary screen
        {{2000, 100, 900, 600}, {2000, 100, 900, 600}},  // on the second screen
        {{-780, 100, 900, 600}, {-780, 100, 900, 600}},  // 120 pixels of it still on screen
        {{-880, 100, 900, 600}, {190, 100, 900, 600}},   // too little left to grab
        {{5000, 5000, 900, 600}, {190, 100, 900, 600}},  // a screen that is gone
        {{100, -400, 900, 600}, {190, 100, 900, 600}},   // title bar above the screen
        {{5000, 0, 2000, 1200}, {0, 0, 1280, 800}},      // too big as well: shrunk
    };
    // Worked numbers: at x = -880 a 900-pixel-wide window ends at x = 20, leaving too little to
    // grab, while at -780 it ends at 120 and stays where it is. A window that is moved is centred
    // on the primary screen: (1280 - 900) / 2 = 190 and (800 - 600) / 2 = 100. A 2000 x 1200
    // window is larger than 1280 x 800, so it is shrunk to the whole primary screen.
    for (const auto& row : cases)
        EXPECT_EQ(PlaceOnScreens(row.stored, {primary, second}), row.expected)
            << row.stored.x() << "," << row.stored.y();
}
