// The wallpaper command on GNOME against a real gsettings with its keyfile backend, and the
// bitmap it leaves in the per-user data folder.

#include <QFile>
#include <QSettings>
#include <QUrl>

#include "MainWindowFixture.h"
#include "core/platform/Wallpaper.h"
#include "gui/app/PreviewImage.h"
#include "gui/app/StatusPanels.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

// A fixture that points the per-user config and data folders at two temporary folders and selects
// the gsettings keyfile backend under a GNOME desktop, so the wallpaper command writes into places
// the test can read back and then discard.
class WallpaperTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(config_.isValid() && data_.isValid());
        // Each variable's old value is taken before it is overwritten; qgetenv gives a null array
        // for an unset variable, which TearDown uses to tell "unset" from "set to empty".
        // XDG_DATA_DIRS is saved here even though only one test changes it, so that test's change
        // is undone too.
        saved_ = {{"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")},
                  {"XDG_DATA_HOME", qgetenv("XDG_DATA_HOME")},
                  {"GSETTINGS_BACKEND", qgetenv("GSETTINGS_BACKEND")},
                  {"XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS")},
                  {"XDG_CURRENT_DESKTOP", qgetenv("XDG_CURRENT_DESKTOP")}};
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }
    void TearDown() override {
        // A null saved value means the variable did not exist before, so it is removed rather than
        // set to an empty string.
        for (const auto& [name, value] : saved_) value.isNull() ? qunsetenv(name) : qputenv(name, value);
        MainWindowTest::TearDown();
    }
    // The keyfile backend keeps its settings in glib-2.0/settings/keyfile under the config home.
    // Values are stored as GVariant text, so strings come back with their single quotes, as the
    // expectations below spell them.
    QString keyfileValue(const QString& key) {
        QSettings keyfile(config_.path() + "/glib-2.0/settings/keyfile", QSettings::IniFormat);
        return keyfile.value("org/gnome/desktop/background/" + key).toString();
    }
    // Waiting for the status panel to show the path makes sure the preview holds the image before
    // the test goes on to call SetWallpaper.
    void preview(const QString& path) {
        form().preview()->loadFile(path);
        ASSERT_TRUE(
            WaitUntil([&] { return form().statusPanels()->panelText(gui::StatusPanels::PreviewPath) == path; }));
    }

    QTemporaryDir config_;
    QTemporaryDir data_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(WallpaperTest, EachStyleSetsTheDesktopToThePreviewedPixels) {
    const QString source = makePicture("photo.png", 64, 48);
    preview(source);
    const QString bitmap = platform::WallpaperFilePath();
    EXPECT_TRUE(bitmap.startsWith(data_.path()));
    EXPECT_TRUE(bitmap.endsWith("/Tolvane_Wallpaper.bmp"));
    // The expected URI is quoted because the keyfile holds a GVariant string, not bare text.
    const QString uri = "'" + QUrl::fromLocalFile(bitmap).toString(QUrl::FullyEncoded) + "'";

    const struct {
        platform::WallpaperStyle style;
        const char* option;
    } styles[] = {{platform::WallpaperStyle::Tiled, "'wallpaper'"},
                  {platform::WallpaperStyle::Centered, "'centered'"},
                  {platform::WallpaperStyle::Stretched, "'stretched'"}};
    // Every style writes the same bitmap path, and the light and dark URIs both point at it.
    for (const auto& row : styles) {
        form().SetWallpaper(row.style);
        EXPECT_EQ(keyfileValue("picture-options"), row.option);
        EXPECT_EQ(keyfileValue("picture-uri"), uri);
        EXPECT_EQ(keyfileValue("picture-uri-dark"), uri);
    }
    EXPECT_TRUE(dialogs_->shown.empty());
    const QImage written = DecodeWithGm(bitmap);
    ASSERT_FALSE(written.isNull());
    // The expected picture is converted to a 24-bit format without alpha before it is compared
    // with the decoded bitmap.
    EXPECT_EQ(written, MakeTestPicture(64, 48).convertToFormat(QImage::Format_BGR888));
    EXPECT_EQ(ReadBytes(source).left(4), QByteArray("\x89PNG"));  // the source is untouched
}

TEST_F(WallpaperTest, NothingHappensWithoutAPreviewedImage) {
    preview(makePicture("photo.png"));
    form().openFolder(pictures());  // a folder click blanks the preview
    form().SetWallpaper(platform::WallpaperStyle::Centered);
    // With no previewed image, no bitmap is written and the key is never set, so it reads back as
    // empty.
    EXPECT_FALSE(QFile::exists(platform::WallpaperFilePath()));
    EXPECT_EQ(keyfileValue("picture-options"), "");
    EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(WallpaperTest, UnknownDesktopIsToldClearly) {
    // A GNOME session whose background schema is not installed.
    QTemporaryDir noSchemas;
    // An empty data folder leaves gsettings with no schemas to find; TearDown restores the old
    // value.
    qputenv("XDG_DATA_DIRS", noSchemas.path().toUtf8());
    preview(makePicture("photo.png"));
    form().SetWallpaper(platform::WallpaperStyle::Centered);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].kind, "error");
    EXPECT_TRUE(dialogs_->shown[0].text.startsWith("The wallpaper could not be set:"))
        << dialogs_->shown[0].text.toStdString();
    // The failed command leaves no bitmap file behind either.
    EXPECT_FALSE(QFile::exists(platform::WallpaperFilePath()));
}

}  // namespace
}  // namespace tolvane::test
