// The task list value: a file is listed once however its path is spelled, and moves and
// removals keep entries and their same-file keys together.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/batch/SameFile.h"
#include "core/batch/TaskList.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

TEST(SameFile, SpellingsOfOneFileShareAKey) {
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QDir(root).mkdir("sub");
    tolvane::test::WriteBytes(root + "/a.png", "a");
    ASSERT_TRUE(QFile::link(root + "/a.png", root + "/link.png"));
    ASSERT_TRUE(QFile::link(root + "/sub", root + "/sublink"));
    struct Case {
        QString first, second;
        bool same;
    };
    const Case cases[] = {
        {root + "/a.png", root + "/sub/../a.png", true},
        {root + "/a.png", root + "/./a.png", true},
        {root + "/a.png", root + "/link.png", true},               // a link is its target
        {root + "/sub/new.png", root + "/sublink/new.png", true},  // not there yet: folder resolved
        {root + "/missing/x.png", root + "/missing/../missing/x.png", true},
        {root + "/a.png", root + "/A.png", false},  // names compare exactly
        {root + "/sub/new.png", root + "/new.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameFile(c.first, c.second), c.same) << c.first.toStdString() << " / " << c.second.toStdString();
}

// A renamed file's entry lists it under its new name, and only one entry may list a file.
TEST(TaskList, RepointedEntryListsTheRenamedFile) {
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    for (const char* name : {"a.png", "b.png"}) tolvane::test::WriteBytes(root + "/" + name, name);
    TaskList list;
    ASSERT_TRUE(list.append(root + "/a.png", "1 * 1", "1 KB"));
    ASSERT_TRUE(list.append(root + "/b.png"));
    list.setStatus(0, RowStatus::Done);
    ASSERT_TRUE(QFile::rename(root + "/a.png", root + "/c.png"));

    EXPECT_TRUE(list.repoint(0, root + "/c.png"));
    EXPECT_EQ(list.fullPaths(), QStringList({root + "/c.png", root + "/b.png"}));
    EXPECT_EQ(list.at(0).sizeText, "1 * 1");
    EXPECT_EQ(list.at(0).status, RowStatus::Done);
    EXPECT_TRUE(list.contains(root + "/c.png"));
    EXPECT_FALSE(list.append(root + "/./c.png"));
    EXPECT_FALSE(list.repoint(1, root + "/c.png"));  // listed already: b.png stays
    EXPECT_EQ(list.at(1).name, "b.png");
    EXPECT_FALSE(list.repoint(2, root + "/d.png"));
    tolvane::test::WriteBytes(root + "/a.png", "new");  // the old name is free to list again
    EXPECT_TRUE(list.append(root + "/a.png"));
}

TEST(TaskList, ListsAFileOnceAndKeepsKeysWithEntriesThroughMovesAndRemovals) {
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    for (const char* name : {"a.png", "b.png", "c.png"}) tolvane::test::WriteBytes(root + "/" + name, name);
    TaskList list;
    EXPECT_TRUE(list.append(root + "/a.png", "1 * 1", "1 KB"));
    EXPECT_TRUE(list.append(root + "/b.png"));
    EXPECT_TRUE(list.append(root + "/c.png"));
    EXPECT_FALSE(list.append(root + "/./a.png"));
    EXPECT_EQ(list.at(0).folder, root + "/");
    EXPECT_EQ(list.at(0).name, "a.png");
    EXPECT_EQ(list.at(0).sizeText, "1 * 1");
    EXPECT_EQ(list.at(0).status, RowStatus::Ready);

    EXPECT_TRUE(list.swap(0, 2));
    EXPECT_FALSE(list.swap(2, 3));
    list.remove({0, 0});  // c.png, now first; a repeated index removes it once
    EXPECT_EQ(list.fullPaths(), QStringList({root + "/b.png", root + "/a.png"}));
    EXPECT_FALSE(list.contains(root + "/c.png"));
    EXPECT_TRUE(list.contains(root + "/a.png"));
    EXPECT_TRUE(list.append(root + "/c.png"));  // removed files may come back

    list.setStatus(1, RowStatus::Done);
    list.resetStatuses();
    EXPECT_EQ(list.at(1).status, RowStatus::Ready);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.append(root + "/a.png"));
}

}  // namespace
}  // namespace tolvane::batch
