#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/common/Error.h"
#include "core/settings/SkinFiles.h"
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
    EXPECT_EQ(ListSkinNames(f.skins), QStringList({"None", "", "aqua", "Blue", "Dark", "", "readme"}));

    EXPECT_THROW(ListSkinNames(f.dir.filePath("NoSuchFolder")), tolvane::FileError);
}

TEST(SkinFiles, SelectionAndPaths) {
    const QStringList entries{"None", "aqua", "Blue", "Dark", "Blue"};
    struct Case {
        const char* current;
        int expected;
    };
    const Case cases[] = {{"Blue", 2}, {"blue", 0}, {"None", 0}, {"devoir", 0}, {"Dark", 3}};
    for (const Case& c : cases) EXPECT_EQ(SelectSkinEntry(entries, c.current), c.expected) << c.current;

    EXPECT_EQ(SkinFilePath("/p/Skins", "Dark"), "/p/Skins/Dark.mskn");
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
    EXPECT_FALSE(ImportSkin(f.dir.filePath("Blue.mskn"), f.skins));
    EXPECT_EQ(ReadBytes(existing), "original");
    EXPECT_FALSE(ImportSkin(f.dir.filePath("Absent.mskn"), f.skins));

    // Export: to the exact path given, never over an existing file; "None" has no file.
    const QString target = f.dir.filePath("exported");
    EXPECT_TRUE(ExportSkin(f.skins, "Blue", target));
    EXPECT_EQ(ReadBytes(target), "original");
    EXPECT_FALSE(ExportSkin(f.skins, "Green", target));
    EXPECT_EQ(ReadBytes(target), "original");
    EXPECT_FALSE(ExportSkin(f.skins, "None", f.dir.filePath("none")));

    // Delete.
    EXPECT_TRUE(DeleteSkin(f.skins, "Green"));
    EXPECT_FALSE(DeleteSkin(f.skins, "Green"));
    EXPECT_FALSE(DeleteSkin(f.skins, "None"));
    EXPECT_EQ(FilesIn(f.skins), QStringList({"Blue.mskn"}));  // no temporaries either
    EXPECT_EQ(ListSkinNames(f.skins), QStringList({"None", "Blue"}));
}

TEST(SkinFiles, StyleSheetOfASkinFile) {
    SkinsFolderFixture f;
    const QString path = f.add("Blue.mskn", "QWidget { color: navy; }");
    EXPECT_EQ(ReadSkinStyleSheet(path), "QWidget { color: navy; }");
    EXPECT_EQ(ReadSkinStyleSheet(SkinFilePath(f.skins, "None")), "");
    EXPECT_EQ(ReadSkinStyleSheet(f.skins + "devoir.mskn"), "");
    EXPECT_EQ(ReadSkinStyleSheet(f.add("Huge.mskn", QByteArray(2 * 1024 * 1024, ' '))), "");
}
