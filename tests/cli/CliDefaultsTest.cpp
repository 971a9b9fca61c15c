// What a run does with nothing configured or with only the settings file's choices: outputs
// beside their sources (never over a source unless --overwrite says so), the Trash as the
// settings file says.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::RunCli;
using tolvane::test::WriteBytes;

// in() builds paths under root_/in; settings() writes the given text to root_/options.ini and
// returns that path for --settings.
class CliDefaults : public tolvane::test::TemporaryHomeTest {
protected:
    QString in(const QString& name) const { return root_ + "/in/" + name; }
    // Each call rewrites the same file, so no case sees an earlier case's settings.
    QString settings(const QByteArray& text) const {
        WriteBytes(root_ + "/options.ini", text);
        return root_ + "/options.ini";
    }
};

TEST_F(CliDefaults, WithoutAnOutputFolderOutputsGoBesideTheirSources) {
    const QImage picture = tolvane::test::MakeTestPicture(8, 6);
    struct Case {
        const char* name;
        QByteArray settingsText;
        QStringList arguments;
        int status;
        QStringList files;  // in in/ afterwards
        const char* message;
    };
    // Overwrite=1 alone is refused with status 2 and leaves only the source; Rename=1 adds
    // a_New.bmp; --overwrite overwrite mirrors a.bmp in place, so it stays the only file.
    const Case cases[] = {
        {"another format", "", {"convert", "--format", "png"}, 0, {"a.bmp", "a.png"}, ""},
        {"the settings' overwrite would replace the source",
         "[Default]\nQuery=0\nOverwrite=1\n",
         {"mirror", "--vertical"},
         2,
         {"a.bmp"},
         "would replace their source"},
        {"the settings' rename",
         "[Default]\nQuery=0\nRename=1\n",
         {"mirror", "--vertical"},
         0,
         {"a.bmp", "a_New.bmp"},
         ""},
        {"--overwrite overwrite says so", "", {"mirror", "--vertical", "--overwrite", "overwrite"}, 0, {"a.bmp"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // in/ is emptied and remade, so each case starts with just a.bmp.
        QDir(root_ + "/in").removeRecursively();
        QDir(root_).mkpath("in");
        imaging::SaveImageByExtension(picture, in("a.bmp"));
        QByteArray out;
        QByteArray err;
        const int status =
            RunCli(c.arguments + QStringList{"--settings", settings(c.settingsText), in("a.bmp")}, &out, &err);
        // Prints the run's error output when the status differs.
        EXPECT_EQ(status, c.status) << err.toStdString();
        EXPECT_EQ(FilesIn(root_ + "/in"), c.files);
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
    }
    // The last case mirrored its source in place.
    EXPECT_EQ(tolvane::test::DecodeWithGm(in("a.bmp")), picture.mirrored(false, true));
}

TEST_F(CliDefaults, TheTrashFollowsTheSettingsUnlessTold) {
    // The Trash's files folder is counted under the XDG_DATA_HOME of the test's environment.
    const QString trashFiles = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files";
    QDir(root_).mkpath("in");
    QDir(root_).mkpath("out");
    struct Case {
        QByteArray settingsText;
        QStringList flags;
        bool kept;
    };
    // The first case has an empty settings file. The others turn keeping off, or on, in [Safety],
    // and the flags override the settings either way.
    const Case cases[] = {
        {"", {}, true},  // the windows' default
        {"[Safety]\nKeepReplacedInTrash=0\n", {}, false},
        {"[Safety]\nKeepReplacedInTrash=0\n", {"--trash"}, true},
        {"[Safety]\nKeepReplacedInTrash=1\n", {"--no-trash"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingsText.toStdString() + c.flags.join(' ').toStdString());
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 6), in("a.bmp"));
        // An existing out/a.png, so the run with --overwrite overwrite replaces a file, which is
        // what goes to the Trash when it is kept.
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 6, 2), root_ + "/out/a.png");
        // Counted before each run because earlier cases may already have added files to the Trash.
        const qsizetype before = FilesIn(trashFiles).size();
        const int status = RunCli(QStringList{"convert", "--format", "png", "--overwrite", "overwrite", "-o",
                                              root_ + "/out", "--settings", settings(c.settingsText), in("a.bmp")} +
                                  c.flags);
        EXPECT_EQ(status, 0);
        // Kept means exactly one more file in the Trash; not kept means the count is unchanged.
        EXPECT_EQ(FilesIn(trashFiles).size(), before + (c.kept ? 1 : 0));
    }
}

}  // namespace
}  // namespace tolvane::cli
