// Keeping files in the Trash whatever the Trash holds: names too long for their info file,
// names held by dangling links, and Trash folders that are links elsewhere.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include "core/common/Error.h"
#include "core/common/Trash.h"
#include "support/TestFiles.h"

namespace tolvane {
namespace {

using test::FilesIn;
using test::ReadBytes;
using test::WriteBytes;

class TrashTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path();
        trash_ = root_ + "/Trash";
    }
    QTemporaryDir dir_;
    QString root_, trash_;
};

// A 251-byte name (the longest a folder takes leaves no room for ".trashinfo") and
// multi-byte names are cut inside the Trash; the info file still names the whole path.
TEST_F(TrashTest, LongNamesAreShortenedInsideTheTrash) {
    const QString ascii = QString(247, QLatin1Char('a')) + ".png";
    const QString wide = QString(120, QChar(0x00E9)) + QString::fromUtf8("\xF0\x9F\x93\xB7") + ".jpg";  // 248 bytes
    for (const QString& name : {ascii, wide}) {
        const QString path = root_ + "/" + name;
        WriteBytes(path, name.toUtf8());
        TrashedFile kept;
        ASSERT_NO_THROW(kept = KeepInTrash(path, trash_)) << name.toStdString();
        const QString keptName = QFileInfo(kept.file).fileName();
        EXPECT_LE(QFile::encodeName(QFileInfo(kept.info).fileName()).size(), 255);
        EXPECT_TRUE(keptName.endsWith(name.right(4)));
        EXPECT_EQ(ReadBytes(kept.file), name.toUtf8());
        EXPECT_TRUE(ReadBytes(kept.info).contains("Path=" + QUrl::toPercentEncoding(path, "/") + "\n"));
    }
}

// A dangling link in Trash/files holds its name: the keep takes the next one.
TEST_F(TrashTest, ADanglingLinkHoldsItsName) {
    QDir().mkpath(trash_ + "/files");
    QDir().mkpath(trash_ + "/info");
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(trash_ + "/files/photo.png").constData()), 0);
    WriteBytes(root_ + "/photo.png", "photo");
    const TrashedFile kept = KeepInTrash(root_ + "/photo.png", trash_);
    EXPECT_EQ(kept.file, trash_ + "/files/photo.png.2");
    EXPECT_EQ(ReadBytes(kept.file), "photo");
    EXPECT_EQ(FilesIn(trash_ + "/info"), QStringList({"photo.png.2.trashinfo"}));
}

// Trash folders that are links are refused, and what they point to is left as it is.
TEST_F(TrashTest, TrashFoldersThatAreLinksAreNotFollowed) {
    WriteBytes(root_ + "/photo.png", "photo");
    for (const QString linked : {"/info", "/files", ""}) {
        QDir(trash_).removeRecursively();
        QDir().mkpath(trash_ + "/files");
        QDir().mkpath(trash_ + "/info");
        QDir().mkpath(root_ + "/elsewhere");
        ::chmod(QFile::encodeName(root_ + "/elsewhere").constData(), 0755);
        QDir(trash_ + linked).removeRecursively();
        ASSERT_EQ(::symlink(QFile::encodeName(root_ + "/elsewhere").constData(),
                            QFile::encodeName(trash_ + linked).constData()),
                  0);
        EXPECT_THROW(KeepInTrash(root_ + "/photo.png", trash_), FileError) << linked.toStdString();
        EXPECT_EQ(QFileInfo(root_ + "/elsewhere").permissions() & QFile::ReadOther, QFile::ReadOther);
        EXPECT_EQ(FilesIn(root_ + "/elsewhere"), QStringList());
        QFile::remove(trash_ + linked);
        QDir(root_ + "/elsewhere").removeRecursively();
    }
}

}  // namespace
}  // namespace tolvane
