/*
 * Tests the free functions that map Option.ini sections onto value types: RunDefaults for the
 * Interface and Default sections, OperationPreferences for the Preference section shared by the
 * single and advanced windows, and the General version text, which is read but never written. Each
 * load takes an IniFile and falls back to the default one key at a time. Each save writes a fixed
 * key order and either stores the whole set or throws SettingsWriteError. The ProgramFolder
 * functions give the settings file and skin folders, taken from TOLVANE_HOME when it is set and
 * from the executable's folder otherwise.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/platform/ProgramFolder.h"
#include "core/settings/Preferences.h"
#include "core/settings/RunDefaults.h"
#include "core/settings/Version.h"
#include "support/TestFiles.h"

using namespace tolvane::settings;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

TEST(RunDefaults, NoFileGivesEveryDefault) {
    QTemporaryDir dir;
    const IniFile file(dir.filePath("Option.ini"));
    // The path names no existing file, so every value below is a default.
    const RunDefaults defaults = LoadRunDefaults(file);
    EXPECT_EQ(defaults.skin, "devoir");
    EXPECT_EQ(defaults.outputFolder, "");
    EXPECT_EQ(defaults.collisionPattern, "%Name%_New");
    EXPECT_EQ(defaults.overwritePolicy, OverwritePolicy::Query);
    EXPECT_EQ(defaults.watermark, "");
    EXPECT_TRUE(defaults.autoPreview);
    EXPECT_FALSE(defaults.neverAsk);
    EXPECT_EQ(defaults.defaultOutputExtension, "");

    const OperationPreferences preferences = LoadSinglePreferences(file);
    EXPECT_EQ(preferences, OperationPreferences{});
    EXPECT_EQ(preferences.resizeWidth, "800");
    EXPECT_EQ(preferences.renamePattern, "Image(*).(Extension)");
    EXPECT_EQ(preferences.dateTimeFont, -1);
    EXPECT_EQ(preferences.dateTimeColor, 255);
    EXPECT_EQ(preferences.watermarkTransparency, 30);
    // A missing General section reads as version "1.8".
    EXPECT_EQ(ReadVersionText(file), "1.8");
    // Loading never creates the file.
    EXPECT_FALSE(QFileInfo::exists(file.path()));
}

// The four flags are read in the order Query, Overwrite, Rename, Ignore, and the last one set to
// true wins. For example, Query=1 with Rename=1 gives Rename. When no flag is set the policy is
// None, and 0x1 counts as set.
TEST(RunDefaults, OverwritePolicyFlagsActLikeRadioButtons) {
    struct Case {
        const char* flags;
        OverwritePolicy expected;
    };
    const Case cases[] = {
        {"", OverwritePolicy::Query},                      // Query defaults to 1
        {"Query=1\nRename=1\n", OverwritePolicy::Rename},  // the last one set wins
        {"Query=0\nOverwrite=0\nRename=0\nIgnore=0\n", OverwritePolicy::None},
        {"Query=0\n", OverwritePolicy::None},
        {"Overwrite=1\n", OverwritePolicy::Overwrite},  // beats the default Query
        {"Query=1\nOverwrite=1\nRename=1\nIgnore=1\n", OverwritePolicy::Ignore},
        {"Query=yes\nIgnore=0x1\n", OverwritePolicy::Ignore},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    for (const Case& c : cases) {
        WriteBytes(path, QByteArray("[Default]\n") + c.flags);
        EXPECT_EQ(LoadRunDefaults(IniFile(path)).overwritePolicy, c.expected) << c.flags;
    }
}

TEST(RunDefaults, SaveWritesElevenKeysInOrderAndLoadsBack) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("Option.ini"));
    RunDefaults defaults;
    defaults.skin = "Blue";
    defaults.outputFolder = "/home/u/out";
    defaults.collisionPattern = "%Name%-copy";
    defaults.overwritePolicy = OverwritePolicy::Rename;
    defaults.watermark = "/home/u/mark.png";
    defaults.autoPreview = false;
    defaults.neverAsk = true;
    defaults.defaultOutputExtension = ".png";
    SaveRunDefaults(file, defaults);
    // 11 keys: Skin in Interface and ten in Default, with a blank line between the sections. The
    // policy is written as four flags with exactly one of them set.
    EXPECT_EQ(ReadBytes(file.path()), QByteArray("[Interface]\n"
                                                 "Skin=Blue\n"
                                                 "\n"
                                                 "[Default]\n"
                                                 "OutputDir=/home/u/out\n"
                                                 "AutoRename=%Name%-copy\n"
                                                 "Query=0\n"
                                                 "Overwrite=0\n"
                                                 "Rename=1\n"
                                                 "Ignore=0\n"
                                                 "Watermark=/home/u/mark.png\n"
                                                 "Preview=0\n"
                                                 "Nevershow=1\n"
                                                 "DefaultExtname=.png\n"));
    EXPECT_EQ(LoadRunDefaults(file), defaults);

    defaults.overwritePolicy = OverwritePolicy::None;
    SaveRunDefaults(file, defaults);
    // None writes all four flags as 0. Query=0 is therefore explicit, and the load does not fall
    // back to the Query default.
    EXPECT_EQ(LoadRunDefaults(file).overwritePolicy, OverwritePolicy::None);
}

TEST(RunDefaults, QueryChoiceWritesOnlyItsTwoKeys) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("Option.ini"));
    SaveQueryChoice(file, true, ".tif");
    // Only the two keys of the answer are written; no Interface section or other Default key
    // appears.
    EXPECT_EQ(ReadBytes(file.path()), QByteArray("[Default]\nNevershow=1\nDefaultExtname=.tif\n"));
}

// The keys of a save are one write: a key that cannot be stored refuses the whole set, and
// the file keeps every value it had (no half-saved set).
TEST(RunDefaults, ASaveIsAllOrNothing) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("Option.ini"));
    WriteBytes(file.path(), "[Interface]\nSkin=Blue\n");
    RunDefaults defaults;
    defaults.skin = "Dark";
    // A line break cannot be held on a single key line, so the whole save throws. Even the valid
    // Skin=Dark is not written.
    defaults.outputFolder = "/out\n[General]";
    EXPECT_THROW(SaveRunDefaults(file, defaults), SettingsWriteError);
    EXPECT_EQ(ReadBytes(file.path()), QByteArray("[Interface]\nSkin=Blue\n"));
}

TEST(Preferences, SavedInOrderWithTheirStoredSpelling) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("Option.ini"));
    OperationPreferences preferences;
    preferences.resizeWidth = " 1024 ";  // kept as typed, never checked here
    preferences.resizeByWidthAndHeight = false;
    preferences.rotate = false;
    preferences.rotateAngle = "45";
    preferences.renamePattern = "Trip(*)";
    preferences.dateTimeFont = 3;
    // The colour is written as decimal: 0xFF0000 becomes 16711680.
    preferences.dateTimeColor = 0xFF0000;
    // 300 is written as it is; saving checks no range.
    preferences.watermarkTransparency = 300;
    SaveSinglePreferences(file, preferences);
    // The width with spaces around it is written in quotes so the spaces survive a read. The
    // rotate flag is stored under the key Roate.
    EXPECT_EQ(ReadBytes(file.path()), QByteArray("[Preference]\n"
                                                 "ResizeWidth=\" 1024 \"\n"
                                                 "ResizeHeight=600\n"
                                                 "ResizePreserveRatio=0\n"
                                                 "ResizePercentage=100\n"
                                                 "ResizeMode=0\n"
                                                 "Roate=0\n"
                                                 "RotateClock=1\n"
                                                 "RotateAngle=45\n"
                                                 "MirrorHorizontal=1\n"
                                                 "RenamePattern=Trip(*)\n"
                                                 "DateTimeFont=3\n"
                                                 "DateTimeColor=16711680\n"
                                                 "DateTimeSize=12\n"
                                                 "WatermarkTransparency=300\n"
                                                 "WatermarkCenter=1\n"
                                                 "ResizeFilter=nearest\n"
                                                 "DateTimeFromPhoto=0\n"
                                                 "DateTimeX=0\n"
                                                 "DateTimeY=0\n"
                                                 "WatermarkX=0\n"
                                                 "WatermarkY=0\n"
                                                 "ConvertFormat=.bmp\n"
                                                 "ResizeBoxMode=\n"
                                                 "ResizeSide=1600\n"
                                                 "ResizeShrinkOnly=\n"
                                                 "DateTimeAnchor=custom\n"
                                                 "DateTimeMargin=0\n"
                                                 "WatermarkAnchor=custom\n"
                                                 "WatermarkMargin=0\n"
                                                 "WatermarkScale=0\n"
                                                 "WatermarkTile=0\n"
                                                 "WatermarkSpacing=0\n"
                                                 "CropMode=ratio\n"
                                                 "CropX=0\n"
                                                 "CropY=0\n"
                                                 "CropWidth=1600\n"
                                                 "CropHeight=1200\n"
                                                 "CropRatio=3:2\n"
                                                 "CropAnchor=center\n"
                                                 "CanvasMode=ratio\n"
                                                 "CanvasWidth=1600\n"
                                                 "CanvasHeight=1200\n"
                                                 "CanvasRatio=1:1\n"
                                                 "CanvasColor=FFFFFF\n"
                                                 "CanvasAnchor=center\n"
                                                 "CropTolerance=10\n"));
    EXPECT_EQ(LoadSinglePreferences(file), preferences);

    // The advanced window shares the same keys but never touches RenamePattern.
    OperationPreferences advanced = LoadAdvancedPreferences(file);
    EXPECT_EQ(advanced.renamePattern, OperationPreferences{}.renamePattern);
    EXPECT_EQ(advanced.rotateAngle, "45");
    advanced.renamePattern = "ignored";
    advanced.dateTimeSize = "20";
    // The advanced save writes every key except RenamePattern. The file keeps "Trip(*)", while
    // DateTimeSize becomes 20.
    SaveAdvancedPreferences(file, advanced);
    EXPECT_EQ(LoadSinglePreferences(file).renamePattern, "Trip(*)");
    EXPECT_EQ(LoadSinglePreferences(file).dateTimeSize, "20");
    EXPECT_EQ(AdvancedPreferenceFields().size(), 45u);
    // The 46 single-window keys are the 46 lines written above; the advanced list has one fewer,
    // RenamePattern.
    EXPECT_EQ(SinglePreferenceFields().size(), 46u);
}

TEST(Preferences, HexColourAndNonNumbersRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    // A hex colour, yes as true, and an empty number, each of which a plain integer read would
    // reject.
    WriteBytes(path, "[Preference]\nDateTimeColor=0xFF0000\nWatermarkCenter=yes\nDateTimeFont=\n");
    const OperationPreferences preferences = LoadSinglePreferences(IniFile(path));
    EXPECT_EQ(preferences.dateTimeColor, 0xFF0000);  // blue in the 0x00BBGGRR form
    EXPECT_TRUE(preferences.watermarkCenter);
    // An empty DateTimeFont falls back to its default of -1.
    EXPECT_EQ(preferences.dateTimeFont, -1);
}

TEST(Version, ReadButNeverWritten) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("Option.ini"));
    SaveRunDefaults(file, RunDefaults{});
    SaveSinglePreferences(file, OperationPreferences{});
    SaveQueryChoice(file, false, "");
    // None of the three saves creates a General section.
    EXPECT_FALSE(ReadBytes(file.path()).contains("General"));
    EXPECT_EQ(ReadVersionText(file), "1.8");
    WriteBytes(file.path(), "[general]\nversion=2.0 beta\n");
    // The section and key are matched without regard to case, and the text after the equals sign
    // is kept whole, space included.
    EXPECT_EQ(ReadVersionText(file), "2.0 beta");
}

TEST(ProgramFolder, ExecutableFolderOrTolvaneHome) {
    // The current value is saved so it can be put back at the end. An unset variable and an empty
    // one are told apart.
    const QByteArray saved = qgetenv("TOLVANE_HOME");
    qunsetenv("TOLVANE_HOME");
    // Without TOLVANE_HOME, the folder is the executable's directory, with a trailing slash.
    EXPECT_EQ(tolvane::platform::ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
    // A build tree is no installed program: its settings and skins stay beside it.
    EXPECT_EQ(tolvane::platform::InstalledDataFolder(), "");
    EXPECT_EQ(tolvane::platform::SettingsFilePath(), QCoreApplication::applicationDirPath() + "/Option.ini");
    EXPECT_EQ(tolvane::platform::SkinFolders(), QStringList{QCoreApplication::applicationDirPath() + "/Skins/"});

    QTemporaryDir dir;
    // The path is cleaned, so dir/sub/.. gives dir/ even though sub was never created.
    qputenv("TOLVANE_HOME", QFile::encodeName(dir.path() + "/sub/.."));
    EXPECT_EQ(tolvane::platform::ProgramFolder(), dir.path() + "/");
    EXPECT_EQ(tolvane::platform::SettingsFilePath(), dir.path() + "/Option.ini");
    EXPECT_EQ(tolvane::platform::SkinsFolder(), dir.path() + "/Skins/");

    // A null value means the variable was unset before the test, so it is removed rather than set
    // to empty.
    if (saved.isNull())
        qunsetenv("TOLVANE_HOME");
    else
        qputenv("TOLVANE_HOME", saved);
}
