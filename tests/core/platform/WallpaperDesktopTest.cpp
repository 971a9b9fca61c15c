// Setting the wallpaper on each desktop we know: the command lines the desktop's tools get,
// and what happens on a desktop we cannot set.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "core/common/Error.h"
#include "core/platform/Wallpaper.h"
#include "support/RecordingRunner.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using platform::CommandResult;
using platform::DesktopKind;
using platform::WallpaperStyle;

// Builds a result as if the tool had started and exited with `exitCode`; output and errors default
// to empty, as a quiet success would leave them.
CommandResult Answer(int exitCode, const QString& output = {}, const QString& errors = {}) {
    CommandResult result;
    result.started = true;
    result.exitCode = exitCode;
    result.output = output;
    result.errors = errors;
    return result;
}

class WallpaperDesktop : public testing::Test {
protected:
    // Both XDG variables are saved before any change so TearDown can put them back; XDG_DATA_HOME
    // is pointed at the test's own temporary folder.
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        savedDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
        savedData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        auto runner = std::make_unique<RecordingRunner>();
        // A non-owning pointer: ownership moves to the platform, and the pointer stays usable
        // until TearDown replaces the runner with nullptr.
        runner_ = runner.get();
        platform::ReplaceCommandRunner(std::move(runner));
    }
    void TearDown() override {
        platform::ReplaceCommandRunner(nullptr);
        // qgetenv gives a null QByteArray for an unset variable, so isNull tells "was unset" apart
        // from "was set but empty", and each case is restored as it was.
        savedDesktop_.isNull() ? qunsetenv("XDG_CURRENT_DESKTOP") : qputenv("XDG_CURRENT_DESKTOP", savedDesktop_);
        savedData_.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", savedData_);
    }
    // Every call writes the same 8x6 test picture, so the bitmap each row leaves can be compared
    // with one expected image.
    void setWallpaper(const char* desktop, WallpaperStyle style) {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        platform::SetDesktopWallpaper(MakeTestPicture(8, 6), style);
    }
    // The recorded lines, each joined with spaces.
    QStringList recorded() const {
        QStringList joined;
        // Joining with spaces lets whole command lines be compared as plain strings, such as
        // "gsettings list-keys org.mate.background".
        for (const QStringList& line : runner_->lines) joined << line.join(QLatin1Char(' '));
        return joined;
    }

    QTemporaryDir data_;
    QByteArray savedDesktop_, savedData_;
    RecordingRunner* runner_ = nullptr;
};

TEST_F(WallpaperDesktop, DesktopNamesAreRecognised) {
    const struct {
        const char* name;
        DesktopKind kind;
    } cases[] = {{"GNOME", DesktopKind::Gnome},         {"ubuntu:GNOME", DesktopKind::Gnome},
                 {"Budgie:GNOME", DesktopKind::Gnome},  {"Unity", DesktopKind::Gnome},
                 {"X-Cinnamon", DesktopKind::Cinnamon}, {"MATE", DesktopKind::Mate},
                 {"XFCE", DesktopKind::Xfce},           {"KDE", DesktopKind::KdePlasma},
                 {"LXQt", DesktopKind::Unknown},        {"", DesktopKind::Unknown}};
    // Names are matched as they appear in XDG_CURRENT_DESKTOP: colon-separated lists such as
    // "Budgie:GNOME" count as GNOME, Unity is treated as GNOME, and LXQt or an empty name is
    // Unknown.
    for (const auto& row : cases)
        EXPECT_EQ(platform::DesktopFromName(QString::fromLatin1(row.name)), row.kind) << row.name;
}

TEST_F(WallpaperDesktop, EachDesktopIsSetItsOwnWay) {
    const QString path = platform::WallpaperFilePath();
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    const QString monitor = "/backdrop/screen0/monitorHDMI-1/workspace";
    // Only these tools count as installed; qdbus is not among them, yet the KDE row below runs
    // dbus-send.
    runner_->installed = {"gsettings", "xfconf-query", "dbus-send"};
    // Each answer is returned for a command line; list-keys tells which keys exist, so GNOME,
    // which reports picture-uri-dark, gets that key set too, while Cinnamon, which does not report
    // it, gets only picture-uri.
    runner_->answers["gsettings list-keys org.gnome.desktop.background"] =
        Answer(0, "picture-options\npicture-uri\npicture-uri-dark\n");
    runner_->answers["gsettings list-keys org.cinnamon.desktop.background"] =
        Answer(0, "picture-options\npicture-uri\n");
    runner_->answers["gsettings list-keys org.mate.background"] = Answer(0, "picture-filename\npicture-options\n");
    // Two workspaces are listed, and only workspace0 reports an image-style key; the expected
    // lines still set image-style on both, with -n so that a missing property is created.
    runner_->answers["xfconf-query -c xfce4-desktop -l"] =
        Answer(0, monitor + "0/last-image\n" + monitor + "0/image-style\n" + monitor + "1/last-image\n");

    const struct {
        const char* desktop;
        WallpaperStyle style;
        QStringList expected;
    } cases[] = {
        {"ubuntu:GNOME",
         WallpaperStyle::Tiled,
         {"gsettings list-keys org.gnome.desktop.background",
          "gsettings set org.gnome.desktop.background picture-uri '" + uri + "'",
          "gsettings set org.gnome.desktop.background picture-uri-dark '" + uri + "'",
          "gsettings set org.gnome.desktop.background picture-options 'wallpaper'"}},
        {"X-Cinnamon",
         WallpaperStyle::Centered,
         {"gsettings list-keys org.cinnamon.desktop.background",
          "gsettings set org.cinnamon.desktop.background picture-uri '" + uri + "'",
          "gsettings set org.cinnamon.desktop.background picture-options 'centered'"}},
        {"MATE",
         WallpaperStyle::Stretched,
         {"gsettings list-keys org.mate.background",
          "gsettings set org.mate.background picture-filename '" + path + "'",
          "gsettings set org.mate.background picture-options 'stretched'"}},
        {"XFCE",
         WallpaperStyle::Tiled,
         {"xfconf-query -c xfce4-desktop -l", "xfconf-query -c xfce4-desktop -p " + monitor + "0/last-image -s " + path,
          "xfconf-query -c xfce4-desktop -p " + monitor + "0/image-style -n -t int -s 2",
          "xfconf-query -c xfce4-desktop -p " + monitor + "1/last-image -s " + path,
          "xfconf-query -c xfce4-desktop -p " + monitor + "1/image-style -n -t int -s 2"}},
    };
    // The recorded lines are cleared and the bitmap is removed before every row, so each row's
    // commands and the file it writes are checked on their own.
    for (const auto& row : cases) {
        runner_->lines.clear();
        QFile::remove(path);
        setWallpaper(row.desktop, row.style);
        EXPECT_EQ(recorded(), row.expected) << row.desktop;
        // The file written for every desktop must decode through gm to the test picture as 24-bit
        // BGR, whatever the style.
        EXPECT_EQ(DecodeWithGm(path), MakeTestPicture(8, 6).convertToFormat(QImage::Format_BGR888)) << row.desktop;
    }

    // Plasma: one script over D-Bus for every desktop, with the file and the fill mode.
    runner_->lines.clear();
    setWallpaper("KDE", WallpaperStyle::Centered);
    ASSERT_EQ(runner_->lines.size(), 1u);
    const QStringList& line = runner_->lines[0];
    EXPECT_EQ(line.mid(0, 6), (QStringList{"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell",
                                           "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript"}));
    EXPECT_TRUE(line.value(6).startsWith("string:var all = desktops();"));
    EXPECT_TRUE(line.value(6).contains("d.writeConfig(\"Image\", \"" + uri + "\");"));
    // In this case WallpaperStyle::Centered is sent to Plasma as FillMode 6.
    EXPECT_TRUE(line.value(6).contains("d.writeConfig(\"FillMode\", 6);"));
}

TEST_F(WallpaperDesktop, ADesktopThatCannotBeSetIsToldAndLeavesNoBitmap) {
    const struct {
        const char* desktop;
        QStringList installed;
        const char* mentioned;
    } cases[] = {{"LXQt", {"gsettings", "xfconf-query", "dbus-send", "qdbus"}, "(LXQt) is none of them"},
                 {"", {"gsettings"}, "(unnamed)"},
                 {"XFCE", {"gsettings"}, "xfconf-query, which is not installed"},
                 {"KDE", {"gsettings"}, "qdbus, which is not installed"},
                 {"GNOME", {}, "gsettings, which is not installed"}};
    // Each row gives a desktop, the tools that count as installed, and a phrase the error message
    // must contain, such as the name of the missing tool.
    for (const auto& row : cases) {
        runner_->installed = row.installed;
        runner_->lines.clear();
        try {
            setWallpaper(row.desktop, WallpaperStyle::Centered);
            ADD_FAILURE() << "no error on " << row.desktop;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith("The wallpaper could not be set:")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(row.mentioned)) << e.message().toStdString();
        }
        // The check comes before any command is run or the bitmap is written, so a refused desktop
        // leaves neither a recorded line nor a file.
        EXPECT_TRUE(runner_->lines.empty()) << row.desktop;
        EXPECT_FALSE(QFile::exists(platform::WallpaperFilePath())) << row.desktop;
    }
}

TEST_F(WallpaperDesktop, ARefusedChangeIsAnError) {
    runner_->installed = {"gsettings"};
    runner_->answers["gsettings list-keys org.mate.background"] = Answer(0, "picture-filename\npicture-options\n");
    // gsettings without a session bus: exit code 0, a warning on stderr.
    runner_->answers["gsettings set org.mate.background picture-filename"] =
        Answer(0, {}, "GLib-GIO-WARNING: failed to commit changes to dconf");
    EXPECT_THROW(setWallpaper("MATE", WallpaperStyle::Centered), Error);
    // Two lines are recorded, list-keys and the refused picture-filename set, so picture-options
    // is never sent.
    EXPECT_EQ(runner_->lines.size(), 2u);  // stops at the refused key
}

}  // namespace
}  // namespace tolvane::test
