// Presets on disk: the store's round trip, the names it refuses, files that are not
// presets, and presets written before a key existed.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/common/Error.h"
#include "core/settings/PresetStore.h"
#include "support/TestFiles.h"

using namespace tolvane::settings;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

namespace {

// Presets under a fresh data folder of their own.
class PresetStoreTest : public testing::Test {
protected:
    PresetStoreTest() { qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit()); }
    ~PresetStoreTest() override { qunsetenv("XDG_DATA_HOME"); }
    // Gives a path in the data folder itself, outside the presets folder, where exports and
    // hand-made files go.
    QString file(const QString& name) const { return dir_.filePath(name); }

    // Every field set here differs from its default, so a round trip that dropped any one of them
    // would fail the equality check.
    static Preset SomePreset() {
        Preset preset;
        preset.resize = true;
        preset.convert = true;
        preset.outputFolder = QStringLiteral("/tmp/out put");
        preset.overwritePolicy = OverwritePolicy::Rename;
        preset.collisionPattern = QStringLiteral("%Name%_web");
        preset.watermarkFile = QStringLiteral("/pictures/mark.png");
        preset.dateTimeFontFamily = QStringLiteral("DejaVu Sans");
        preset.preferences.resizeWidth = QStringLiteral("640");
        preset.preferences.resizeBoxMode = QStringLiteral("long");
        preset.preferences.convertFormat = QStringLiteral(".png");
        preset.preferences.watermarkScale = 25;
        return preset;
    }

    QTemporaryDir dir_;
};

TEST_F(PresetStoreTest, SaveRenameDeleteExportImportRoundTrip) {
    const Preset preset = SomePreset();
    SavePreset("Web 640", preset);
    // The preset name becomes the file name as given, spaces included, with .ini added.
    EXPECT_TRUE(QFileInfo(PresetsFolder() + "Web 640.ini").isFile());
    EXPECT_TRUE(PresetsFolder().startsWith(dir_.path() + "/tolvane/presets/"));
    EXPECT_EQ(LoadPreset("Web 640"), preset);

    SavePreset("another", Preset{});
    // Names are listed without regard to case. In plain code-point order "Web 640" would come
    // before "another".
    EXPECT_EQ(PresetNames(), QStringList({"another", "Web 640"}));
    // Renaming onto a name already in use throws, and the preset already stored under that name
    // keeps its contents.
    EXPECT_THROW(RenamePreset("Web 640", "another"), tolvane::Error);  // never replaces
    EXPECT_EQ(LoadPreset("another"), Preset{});

    RenamePreset("Web 640", "Web");
    EXPECT_EQ(PresetNames(), QStringList({"another", "Web"}));
    EXPECT_EQ(LoadPreset("Web"), preset);

    ExportPreset("Web", file("shared.ini"));
    DeletePreset("Web");
    EXPECT_EQ(PresetNames(), QStringList({"another"}));
    // Once deleted, a preset can be neither loaded nor deleted again; both are errors, not silent
    // no-ops.
    EXPECT_THROW(LoadPreset("Web"), tolvane::Error);
    EXPECT_THROW(DeletePreset("Web"), tolvane::Error);

    // With no name given, the import takes the file's base name, so shared.ini becomes "shared".
    EXPECT_EQ(ImportPreset(file("shared.ini")), "shared");
    EXPECT_EQ(LoadPreset("shared"), preset);
    // A name given explicitly overrides the file's own name, so the same file can be imported
    // twice.
    EXPECT_EQ(ImportPreset(file("shared.ini"), "second"), "second");
    // A name already taken is refused and the stored preset stays as it was.
    EXPECT_THROW(ImportPreset(file("shared.ini"), "another"), tolvane::Error);
    EXPECT_EQ(LoadPreset("another"), Preset{});
}

TEST_F(PresetStoreTest, RefusesFilesThatAreNotPresets) {
    WriteBytes(file("Option.ini"), "[Preference]\nResizeWidth=640\n");
    // Binary bytes that are not ini text at all.
    WriteBytes(file("picture.ini"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    for (const char* name : {"Option.ini", "picture.ini", "missing.ini"}) {
        try {
            ImportPreset(file(name));
            ADD_FAILURE() << "imported " << name;
        } catch (const tolvane::Error& e) {
            // Each refusal names the offending file's path, whichever way the file failed.
            EXPECT_TRUE(e.message().contains(file(name))) << e.message().toStdString();
        }
    }
    // None of the failed imports left anything behind.
    EXPECT_TRUE(PresetNames().isEmpty());
    // Nor does a stray file in the presets folder load as one.
    QDir().mkpath(PresetsFolder());
    // A file in the presets folder that has only a Preference section is refused by LoadPreset as
    // well.
    WriteBytes(PresetsFolder() + "stray.ini", "[Preference]\nResizeWidth=640\n");
    EXPECT_THROW(LoadPreset("stray"), tolvane::Error);
}

TEST_F(PresetStoreTest, RefusesNamesThatAreNotSafeFileNames) {
    QTemporaryDir elsewhere;
    const QString shared = elsewhere.filePath("shared.ini");
    // PresetFileBytes gives the bytes of a saved preset, so this makes a valid preset file outside
    // the presets folder.
    WriteBytes(shared, PresetFileBytes(SomePreset()));
    // Refused: blank names, leading or trailing spaces, a leading dot, path separators, characters
    // some file systems forbid, control characters, and 101 characters. The next loop accepts
    // exactly 100.
    const QString refused[] = {"",
                               "  ",
                               " lead",
                               "trail ",
                               ".hidden",
                               "..",
                               ".",
                               "a/b",
                               "../up",
                               "a\\b",
                               "a:b",
                               "a*b",
                               "a?b",
                               "a\"b",
                               "a<b>",
                               "a|b",
                               "tab\there",
                               "line\nbreak",
                               QString(101, QChar('x'))};
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(PresetNameRefusal(name).has_value());
        // A refusal carries a non-empty message saying why, not just a flag.
        EXPECT_FALSE(PresetNameRefusal(name)->isEmpty());
        EXPECT_THROW(SavePreset(name, Preset{}), tolvane::Error);
        if (!name.isEmpty()) {  // "" means the file's own name
            EXPECT_THROW(ImportPreset(shared, name), tolvane::Error);
        }
    }
    // Nothing was written anywhere, inside the presets folder or beside it.
    EXPECT_FALSE(QDirIterator(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories).hasNext());
    // Accepted: spaces inside the name, non-ASCII letters, a dot inside, and a length of exactly
    // 100.
    for (const QString& name : QStringList{"Web 800 px", "Ünïcode 写真", "v1.2", QString(100, QChar('x'))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(PresetNameRefusal(name).has_value());
        SavePreset(name, Preset{});
        EXPECT_TRUE(PresetExists(name));
    }
}

TEST_F(PresetStoreTest, APresetWrittenBeforeANewerKeyLoadsItsDefault) {
    QDir().mkpath(PresetsFolder());
    // Written before the box modes, the anchors and the watermark scale existed.
    WriteBytes(PresetsFolder() + "old.ini",
               "[Preset]\nFormat=1\nResize=1\nWatermark=1\nOverwrite=1\n"
               "[Preference]\nResizeWidth=640\nResizeMode=1\nWatermarkTransparency=99\n");
    // Keys the old file lacks take their defaults, while the keys it does have are read as usual;
    // Overwrite=1 gives the Overwrite policy.
    const Preset loaded = LoadPreset("old");
    Preset expected;
    expected.resize = true;
    expected.watermark = true;
    expected.overwritePolicy = OverwritePolicy::Overwrite;
    expected.preferences.resizeWidth = "640";
    expected.preferences.watermarkTransparency = 99;
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(loaded.preferences.resizeBoxMode, "");
    EXPECT_EQ(loaded.preferences.watermarkScale, 0);
    // These three defaults are spelled out so that what a missing key yields can be seen, not only
    // that it matches a default Preset.
    EXPECT_EQ(loaded.preferences.dateTimeAnchor, "custom");
}

}  // namespace
