// A folder tree's listing: files before subfolders, names sorted, hidden entries and link
// loops left out.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/batch/FolderTree.h"

namespace tolvane::batch {
namespace {

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FolderTree, ListsEachFileOnceWithItsSubfolderAndEndsLinkLoops) {
    QTemporaryDir dir;
    const QString top = dir.path();
    QDir(top).mkpath("b/c");
    QDir(top).mkpath("A");
    QDir(top).mkpath(".cache");
    Touch(top + "/z.JPG");
    Touch(top + "/a.jpg");
    Touch(top + "/notes.txt");
    Touch(top + "/b/c/x.jpg");
    Touch(top + "/A/y.jpg");
    Touch(top + "/.cache/h.jpg");
    // A link back to the top would walk forever if followed blindly.
    ASSERT_TRUE(QFile::link(top, top + "/b/loop"));

    std::vector<std::pair<QString, QString>> listed;
    for (const TreeFile& file : ListFolderTree(top, {"*.jpg"}))
        listed.emplace_back(file.path.mid(top.size() + 1), file.subfolder);
    const std::vector<std::pair<QString, QString>> expected{
        {"a.jpg", ""}, {"z.JPG", ""}, {"A/y.jpg", "A"}, {"b/c/x.jpg", "b/c"}};
    EXPECT_EQ(listed, expected);

    EXPECT_EQ(ListFolderTree(top, {"*.jpg"}, {"x*", "Y*"}).size(), 2u);
}

TEST(FolderTree, SubfoldersBelowTheFolderThatHoldsEverySource) {
    struct Case {
        QStringList sources;
        QStringList expected;
    };
    const Case cases[] = {
        {{"/p/a.jpg", "/p/x/a.jpg", "/p/x/y/a.jpg"}, {"", "x", "x/y"}},
        {{"/p/x/a.jpg", "/p/y/b.jpg"}, {"x", "y"}},
        {{"/p/x/a.jpg", "/p/x/b.jpg"}, {"", ""}},
        {{"/p/ab/a.jpg", "/p/a/b.jpg"}, {"ab", "a"}},  // folders compared whole, not by letters
        {{"/a.jpg", "/p/b.jpg"}, {"", "p"}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubfoldersBelowCommonFolder(c.sources), c.expected) << c.sources.join(' ').toStdString();
}

}  // namespace
}  // namespace tolvane::batch
