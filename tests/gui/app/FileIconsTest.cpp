// The folder tree's icons come from names alone where reading a file to choose one could
// block the window for ever: the kernel's file systems and files that are not regular.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>

#include "gui/app/FileIcons.h"
#include "gui/app/FolderTree.h"
#include "support/TestFiles.h"

namespace tolvane::gui {
namespace {

TEST(FileIcons, KernelFileSystemsAndSpecialFilesAreKnownByName) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("proc"));
    test::WriteBytes(dir.filePath(QStringLiteral("proc/a.png")), "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("x.jpg"))).constData(), 0600), 0);
    const struct {
        QString path;
        bool nameOnly;
    } cases[] = {
        {QStringLiteral("/proc/kmsg"), true},
        {QStringLiteral("/proc/self"), true},
        {QStringLiteral("/proc"), true},
        {QStringLiteral("/sys/kernel"), true},
        {QStringLiteral("/dev/null"), true},
        {dir.filePath(QStringLiteral("x.jpg")), true},  // a named pipe
        {dir.filePath(QStringLiteral("proc/a.png")), false},
        {dir.filePath(QStringLiteral("proc")), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IconFromNameOnly(QFileInfo(c.path)), c.nameOnly) << c.path.toStdString();
    // Answered without opening the pipe, which would wait for a writer.
    FileIconProvider().icon(QFileInfo(dir.filePath(QStringLiteral("x.jpg"))));
}

TEST(FileIcons, TheFolderTreeAsksThem) {
    FolderTree tree;
    const auto* model = qobject_cast<QFileSystemModel*>(tree.model());
    ASSERT_NE(model, nullptr);
    EXPECT_NE(dynamic_cast<const FileIconProvider*>(model->iconProvider()), nullptr);
}

}  // namespace
}  // namespace tolvane::gui
