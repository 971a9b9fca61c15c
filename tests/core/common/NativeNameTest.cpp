// Names that are not UTF-8 survive the trip through a QString and back, byte for byte, and
// the disk calls find the file by them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"

namespace tolvane {
namespace {

TEST(NativeName, EveryByteSequenceComesBackUnchanged) {
    const QByteArray cases[] = {
        "plain.png",
        "caf\xC3\xA9 \xF0\x9F\x93\xB7.jpg",  // valid UTF-8, with a character outside the BMP
        "caf\xE9.png",                       // Latin-1
        "\xC0\xAF",                          // an overlong '/'
        "\xED\xB2\x80",                      // a surrogate written as UTF-8
        "\xF4\x90\x80\x80",                  // past U+10FFFF
        "cut \xE2\x82",                      // a sequence cut short at the end
        "\xE2\x82 cut",                      // ... and in the middle
        "\x80\xFF\xFE",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        EXPECT_EQ(NativeName(NameFromNative(bytes)), bytes);
    }
}

TEST(NativeName, ValidUtf8ReadsAsItsCharactersAndStrayBytesShowAsHex) {
    EXPECT_EQ(NameFromNative("caf\xC3\xA9"), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(NativeName(QStringLiteral("caf\u00E9")), QByteArray("caf\xC3\xA9"));
    EXPECT_EQ(ShownName(NameFromNative("caf\xE9.png")), QStringLiteral("caf\\xE9.png"));
    // A stray byte never merges with a neighbour into a character.
    EXPECT_EQ(NameFromNative("\xC3"
                             "A")
                  .size(),
              2);
}

TEST(NativeName, DiskCallsFindAFileByItsOwnBytes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = NameFromNative("caf\xE9.png");
    const QString path = folder.path() + QLatin1Char('/') + name;
    EXPECT_FALSE(PathExists(path));
    EXPECT_TRUE(MakeFolder(path + QStringLiteral(".d")));
    const int fd = OpenPath(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "four", 4), 4);
    ::close(fd);
    EXPECT_TRUE(IsRegularFile(path));
    EXPECT_EQ(RegularFileSize(path), 4);
    EXPECT_EQ(CanonicalPath(path), CanonicalPath(folder.path()) + QLatin1Char('/') + name);
    QStringList listed = FolderEntries(folder.path(), true);
    EXPECT_EQ(listed, QStringList{name});
    listed = FolderEntries(folder.path(), false);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{name, name + QStringLiteral(".d")}));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(PathExists(path));
}

TEST(NativeName, AbsolutePathsAreCleanedWithoutTouchingTheName) {
    const QString name = NameFromNative("caf\xE9.png");
    EXPECT_EQ(AbsolutePath(QStringLiteral("/a/./b/../") + name), QStringLiteral("/a/") + name);
    EXPECT_EQ(FolderOf(QStringLiteral("/a/") + name), QStringLiteral("/a"));
    EXPECT_EQ(FolderOf(QStringLiteral("/x")), QStringLiteral("/"));
    EXPECT_TRUE(AbsolutePath(name).endsWith(QLatin1Char('/') + name));
}

}  // namespace
}  // namespace tolvane
