// Presets on the command line: process --preset with and without overriding options, the
// list, and export and import.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/imaging/ImageFiles.h"
#include "core/settings/PresetStore.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::ReadBytes;
using tolvane::test::RunCli;
using tolvane::test::WriteBytes;

// Each test gets its own preset store under root_/data and a 40x20 BMP in root_/in to process;
// preset names must stay unique within a test.
class PresetsCommand : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override {
        // Set before any preset is saved, so that SavePreset in the test and the CLI process it
        // starts both use root_/data; TearDown unsets it so later tests do not inherit the folder.
        qputenv("XDG_DATA_HOME", (root_ + "/data").toLocal8Bit());
        QDir(root_).mkpath("in");
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(40, 20, 3), in());
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }
    QString in() const { return root_ + "/in/a.bmp"; }
    // RunCli always gets an output buffer, a throwaway one when the caller passes none; err may
    // stay null.
    int run(const QStringList& arguments, QByteArray* out = nullptr, QByteArray* err = nullptr) {
        QByteArray ignored;
        return RunCli(arguments, out ? out : &ignored, err);
    }

    // Turn by 90 degrees, half the size, written as PNG into out-preset/, replacing.
    static settings::Preset HalfTurned(const QString& folder) {
        settings::Preset preset;
        preset.rotate = preset.resize = preset.convert = true;
        preset.preferences.rotateAngle = "90";
        preset.preferences.resizeByWidthAndHeight = false;
        preset.preferences.resizePercentage = "50";
        preset.preferences.convertFormat = ".png";
        preset.outputFolder = folder;
        preset.overwritePolicy = settings::OverwritePolicy::Overwrite;
        return preset;
    }
};

TEST_F(PresetsCommand, ProcessRunsAPresetAsItsOwnOptionsWould) {
    settings::SavePreset("half turned", HalfTurned(root_ + "/out-preset"));
    ASSERT_EQ(run({"process", "--preset", "half turned", "--quiet", in()}), 0);
    ASSERT_EQ(run({"process", "--rotate", "90", "--resize-percent", "50", "--convert", ".png", "-o",
                   root_ + "/out-options", "--quiet", in()}),
              0);
    // The PNG bytes must match exactly, so the preset's steps run in the same order and with the
    // same settings as the spelled-out options.
    const QByteArray fromPreset = ReadBytes(root_ + "/out-preset/a.png");
    ASSERT_FALSE(fromPreset.isEmpty());
    EXPECT_EQ(fromPreset, ReadBytes(root_ + "/out-options/a.png"));
    // 40x20 turned by 90 degrees is 20x40, and half of that is 10x20.
    EXPECT_EQ(imaging::LoadImageByExtension(root_ + "/out-preset/a.png").size(), QSize(10, 20));
}

TEST_F(PresetsCommand, OptionsOnTheCommandLineWinOverThePreset) {
    settings::SavePreset("half turned", HalfTurned(root_ + "/out-preset"));
    // Another resize and another folder; the turn and the conversion stay the preset's.
    ASSERT_EQ(run({"process", "--preset", "half turned", "--resize-percent", "25", "-o", root_ + "/elsewhere",
                   "--quiet", in()}),
              0);
    // The -o option replaces the preset's folder, so nothing lands in out-preset.
    EXPECT_FALSE(QFileInfo::exists(root_ + "/out-preset/a.png"));
    // 25 percent of the turned 20x40 is 5x10, which shows the preset's turn still applied under
    // the overriding resize.
    EXPECT_EQ(imaging::LoadImageByExtension(root_ + "/elsewhere/a.png").size(), QSize(5, 10));

    QByteArray err;
    // An unknown preset is a run failure (status 1), not a usage error (status 2).
    EXPECT_EQ(run({"process", "--preset", "missing", "--quiet", in()}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("There is no preset called \"missing\"")) << err.toStdString();
}

TEST_F(PresetsCommand, ListExportAndImport) {
    settings::SavePreset("web", HalfTurned(root_ + "/out"));
    settings::SavePreset("Archive", settings::Preset{});
    QByteArray out;
    ASSERT_EQ(run({"presets"}, &out), 0);
    // The plain list gives one name per line, Archive before web.
    EXPECT_EQ(out, "Archive\nweb\n");
    ASSERT_EQ(run({"presets", "--json"}, &out), 0);
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    // In the JSON list each preset is one object on its own line, in the same order as the plain
    // list.
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object().value("name").toString(), "web");

    const QString shared = root_ + "/shared.ini";
    ASSERT_EQ(run({"presets", "export", "web", shared}), 0);
    ASSERT_EQ(run({"presets", "import", shared, "web copy"}, &out), 0);
    EXPECT_EQ(out, "web copy\n");
    // An export followed by an import under a new name gives a preset equal to the original.
    EXPECT_EQ(settings::LoadPreset("web copy"), settings::LoadPreset("web"));

    QByteArray err;
    // A settings file with only a [Preference] group is refused as "not a preset".
    WriteBytes(root_ + "/Option.ini", "[Preference]\nResizeWidth=1\n");
    EXPECT_EQ(run({"presets", "import", root_ + "/Option.ini"}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("is not a preset")) << err.toStdString();
    // A name that climbs out of the folder is refused with status 1, and no file appears beside
    // the preset folder.
    EXPECT_EQ(run({"presets", "import", shared, "../escape"}, nullptr, &err), 1);
    EXPECT_FALSE(QFileInfo::exists(root_ + "/data/tolvane/escape.ini"));
    // An unknown preset subcommand is a usage error.
    EXPECT_EQ(run({"presets", "remove", "web"}), 2);
}

}  // namespace
}  // namespace tolvane::cli
