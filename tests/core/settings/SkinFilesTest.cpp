/*
 * Tests the skin helpers, which list, find, select, import, export and delete .mskn files in one
 * or more Skins folders, and LoadSkinStyleSheet, which turns a skin file into a style sheet or a
 * problem message. The list starts with None, and each name is the file name cut at its first dot.
 * Where several folders hold the same name, the earlier folder wins. The file operations return
 * false rather than replace an existing file. Pictures a skin names must be small, ordinary files
 * in its own folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "core/common/Error.h"
#include "core/settings/SkinFiles.h"
#include "core/settings/SkinStyleSheet.h"
#include "support/TestFiles.h"

using namespace tolvane::settings;
using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

namespace {

struct SkinsFolderFixture {
    QTemporaryDir dir;
    QString skins = dir.filePath("Skins") + "/";
    SkinsFolderFixture() { QDir().mkpath(skins); }
    // Writes a skin file into the fixture's Skins folder and returns its full path. The content
    // defaults to a one-rule style sheet.
    QString add(const QString& name, const QByteArray& content = "QWidget { color: navy; }") {
        WriteBytes(skins + name, content);
        return skins + name;
    }
};

}  // namespace

TEST(SkinFiles, ListSortsWithoutCaseAndCutsAtTheFirstDot) {
    SkinsFolderFixture f;
    for (const char* name : {"readme.txt", "Blue.mskn", "aqua.mskn", "Dark.blue.mskn", "NODOT", ".mskn"}) f.add(name);
    QDir().mkpath(f.skins + "Folder.mskn");                                  // folders are not skins
    ASSERT_TRUE(QFile::link(f.skins + "missing", f.skins + "Broken.mskn"));  // nor dangling links
    // Any ordinary file is listed whatever its extension, so readme.txt gives "readme" and
    // Dark.blue.mskn gives "Dark". After None, names sort without regard to case. The folder and
    // the dangling link are left out.
    EXPECT_EQ(ListSkinNames({f.skins}), QStringList({"None", "", "aqua", "Blue", "Dark", "", "readme"}));

    // A folder that is missing has no skins, and is no error.
    EXPECT_EQ(ListSkinNames({f.dir.filePath("NoSuchFolder")}), QStringList({"None"}));
}

TEST(SkinFiles, SeveralFoldersListEachNameOnceAndTheFirstFolderWins) {
    QTemporaryDir dir;
    const QString user = dir.filePath("user/"), installed = dir.filePath("installed/");
    QDir().mkpath(user);
    QDir().mkpath(installed);
    WriteBytes(user + "Blue.mskn", "user's");
    WriteBytes(user + "mine.mskn", "mine");
    WriteBytes(installed + "Blue.mskn", "installed");
    WriteBytes(installed + "Dark.mskn", "dark");
    const QStringList folders{user, dir.filePath("missing/"), installed};
    // Blue is in two folders but listed once, and the missing folder in the middle is skipped.
    EXPECT_EQ(ListSkinNames(folders), QStringList({"None", "Blue", "Dark", "mine"}));
    EXPECT_EQ(FindSkinFile(folders, "Blue"), user + "Blue.mskn");
    EXPECT_EQ(FindSkinFile(folders, "Dark"), installed + "Dark.mskn");
    EXPECT_EQ(FindSkinFile(folders, "Absent"), "");
    // "None" stands for no skin, so it never resolves to a file, even where one could exist.
    EXPECT_EQ(FindSkinFile(folders, "None"), "");
}

TEST(SkinFiles, SelectionAndPaths) {
    const QStringList entries{"None", "aqua", "Blue", "Dark", "Blue"};
    struct Case {
        const char* current;
        int expected;
    };
    // Matching is exact and case-sensitive, and it returns the first match: Blue gives 2, not 4.
    // Anything without a match, such as "blue" or "devoir", gives 0, the None entry.
    const Case cases[] = {{"Blue", 2}, {"blue", 0}, {"None", 0}, {"devoir", 0}, {"Dark", 3}};
    for (const Case& c : cases) EXPECT_EQ(SelectSkinEntry(entries, c.current), c.expected) << c.current;

    EXPECT_EQ(SkinFilePath("/p/Skins", "Dark"), "/p/Skins/Dark.mskn");
    // An empty name still gives a path, .mskn. None, and a name that climbs out of the folder,
    // give an empty path.
    EXPECT_EQ(SkinFilePath("/p/Skins/", ""), "/p/Skins/.mskn");
    EXPECT_EQ(SkinFilePath("/p/Skins/", "None"), "");
    EXPECT_EQ(SkinFilePath("/p/Skins/", "../../etc/x"), "");
}

TEST(SkinFiles, ImportExportAndDeleteNeverReplaceAFile) {
    SkinsFolderFixture f;
    const QString existing = f.add("Blue.mskn", "original");
    WriteBytes(f.dir.filePath("Blue.mskn"), "replacement");
    WriteBytes(f.dir.filePath("Green.mskn"), "green");

    // Import: a new name is copied; an existing name changes nothing.
    EXPECT_TRUE(ImportSkin(f.dir.filePath("Green.mskn"), f.skins));
    EXPECT_EQ(ReadBytes(f.skins + "Green.mskn"), "green");
    // A skin of the same name is already there, so the import returns false and the stored file
    // keeps "original".
    EXPECT_FALSE(ImportSkin(f.dir.filePath("Blue.mskn"), f.skins));
    EXPECT_EQ(ReadBytes(existing), "original");
    EXPECT_FALSE(ImportSkin(f.dir.filePath("Absent.mskn"), f.skins));

    // Export: to the exact path given, never over an existing file; "None" has no file.
    const QString target = f.dir.filePath("exported");
    EXPECT_TRUE(ExportSkin(f.skins, "Blue", target));
    EXPECT_EQ(ReadBytes(target), "original");
    // The target already exists, so the export of Green is refused and the earlier export is left
    // as it was.
    EXPECT_FALSE(ExportSkin(f.skins, "Green", target));
    EXPECT_EQ(ReadBytes(target), "original");
    EXPECT_FALSE(ExportSkin(f.skins, "None", f.dir.filePath("none")));

    // Delete.
    EXPECT_TRUE(DeleteSkin(f.skins, "Green"));
    // Deleting again, or deleting None, returns false rather than throwing.
    EXPECT_FALSE(DeleteSkin(f.skins, "Green"));
    EXPECT_FALSE(DeleteSkin(f.skins, "None"));
    // The folder lists only Blue.mskn, so none of the steps above left a temporary file behind.
    EXPECT_EQ(FilesIn(f.skins), QStringList({"Blue.mskn"}));  // no temporaries either
    EXPECT_EQ(ListSkinNames({f.skins}), QStringList({"None", "Blue"}));
}

TEST(SkinFiles, StyleSheetOfASkinFile) {
    SkinsFolderFixture f;
    const QString path = f.add("Blue.mskn", "QWidget { color: navy; }");
    EXPECT_EQ(LoadSkinStyleSheet(path).styleSheet, "QWidget { color: navy; }");
    EXPECT_EQ(LoadSkinStyleSheet(path).problem, "");
    // An empty path means no skin: an empty sheet with no problem.
    EXPECT_EQ(LoadSkinStyleSheet("").styleSheet, "");
    EXPECT_EQ(LoadSkinStyleSheet("").problem, "");
    // A skin file that does not exist, or one of 2 MiB, gives an empty sheet and a problem
    // message.
    for (const QString& unusable : {f.skins + "devoir.mskn", f.add("Huge.mskn", QByteArray(2 * 1024 * 1024, ' '))}) {
        EXPECT_EQ(LoadSkinStyleSheet(unusable).styleSheet, "");
        EXPECT_FALSE(LoadSkinStyleSheet(unusable).problem.isEmpty());
    }
}

// A skin's pictures are read as widgets are drawn, at every start: only small ordinary files
// of the skin's own folder may be named, and they are named by absolute path when applied.
TEST(SkinFiles, PicturesOfASkinMustBeSmallFilesOfItsFolder) {
    SkinsFolderFixture f;
    QImage(8, 8, QImage::Format_RGB32).save(f.skins + "corner.png");
    QImage(8, 8, QImage::Format_RGB32).save(f.dir.filePath("outside.png"));
    // A picture of 5000 x 5000 pixels in a file of a few kilobytes.
    QImage big(5000, 5000, QImage::Format_Mono);
    big.fill(0);
    big.save(f.skins + "huge.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(f.skins + "pipe.png").constData(), 0600), 0);
    // Beside the valid corner.png, the folder holds pictures the loader must refuse: one of 5000 x
    // 5000 pixels, a named pipe, and a link to a picture outside the folder.
    ASSERT_TRUE(QFile::link(f.dir.filePath("outside.png"), f.skins + "link.png"));

    const SkinStyleSheet good = LoadSkinStyleSheet(
        f.add("Good.mskn", "QFrame { border-image: url(corner.png); }\nQLabel { image: url(':/icons/tolvane.png'); }"));
    EXPECT_EQ(good.problem, "");
    // A relative url is rewritten as the quoted absolute path in the skin's folder. A resource url
    // starting with :/ is left exactly as written.
    EXPECT_EQ(good.styleSheet, "QFrame { border-image: url(\"" + f.skins +
                                   "corner.png\"); }\n"
                                   "QLabel { image: url(':/icons/tolvane.png'); }");

    // Each of these names makes the whole sheet unusable, not just its one rule. The problem names
    // the skin file.
    for (const char* named : {"huge.png", "pipe.png", "link.png", "../outside.png", "missing.png", "/etc/passwd"}) {
        const SkinStyleSheet bad =
            LoadSkinStyleSheet(f.add("Bad.mskn", QByteArray("QFrame { image: url(\"") + named + "\"); }"));
        EXPECT_EQ(bad.styleSheet, "") << named;
        EXPECT_TRUE(bad.problem.startsWith("The skin Bad.mskn cannot be applied")) << bad.problem.toStdString();
    }
}
