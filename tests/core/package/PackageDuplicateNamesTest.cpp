// Two images of one name in a package: unpacking writes both and says so, replacing neither
// the other nor a file of the output folder that has the new name.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "PackageTestSupport.h"
#include "core/package/PackageFile.h"
#include "core/package/PackagePassword.h"
#include "support/TestFiles.h"

namespace tolvane::package {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

TEST(PackageDuplicateNames, TheSecondImageOfANameGetsAFreeName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orb");
    CreatePackage(path, kNoPasswordSentinel, 2);
    test::Gm({"convert", "-size", "8x8", "xc:red", dir.filePath("a.jpg")});
    test::Gm({"convert", "-size", "8x8", "xc:blue", dir.filePath("b.jpg")});
    AddImage(path, dir.filePath("a.jpg"));
    AddImage(path, dir.filePath("b.jpg"));
    // The second element renamed in place to the name of the first.
    QByteArray bytes = ReadBytes(path);
    const QString from = QStringLiteral("b.jpg");
    const QString to = QStringLiteral("a.jpg");
    bytes.replace(QByteArray(reinterpret_cast<const char*>(from.utf16()), from.size() * 2),
                  QByteArray(reinterpret_cast<const char*>(to.utf16()), to.size() * 2));
    WriteBytes(path, bytes);

    const QString out = dir.filePath("out");
    QDir().mkdir(out);
    WriteBytes(out + "/a (2).jpg", "the user's");
    test::ScriptedHost host;
    const UnpackResult result = RunUnpack({path, out}, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(FilesIn(out), QStringList({"a (2).jpg", "a (3).jpg", "a.jpg"}));
    EXPECT_EQ(ReadBytes(out + "/a (2).jpg"), "the user's");
    const QList<QByteArray> written{ReadBytes(out + "/a.jpg"), ReadBytes(out + "/a (3).jpg")};
    EXPECT_TRUE(written.contains(ReadBytes(dir.filePath("a.jpg"))));
    EXPECT_TRUE(written.contains(ReadBytes(dir.filePath("b.jpg"))));
    EXPECT_EQ(host.messages.value(0),
              "UnPack successfully.\n1 image has the name of another one and was written under a new name:\n"
              "\"a.jpg\" as \"a (3).jpg\"");
}

}  // namespace
}  // namespace tolvane::package
