// Where the Help command finds the user guide: the program folder first, then the
// executable's folder, then the installed data folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/platform/ProgramFolder.h"
#include "core/platform/UserGuide.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

TEST(UserGuide, SearchedInTheProgramFolderThenBesideTheExecutableThenWhereInstalled) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("TOLVANE_HOME", home.path().toUtf8());
    const QString exeFolder = platform::ExecutableFolder();

    const QStringList candidates = platform::UserGuideCandidates();
    ASSERT_GE(candidates.size(), 3);
    EXPECT_EQ(candidates[0], home.path() + "/docs/index.html");
    EXPECT_EQ(candidates[1], exeFolder + "docs/index.html");
    EXPECT_EQ(candidates[2], QDir::cleanPath(exeFolder + "../share/tolvane/docs/index.html"));
    EXPECT_TRUE(candidates.last().endsWith("/share/tolvane/docs/index.html"));

    // A guide beside the executable (as the build leaves it) is found while the program
    // folder has none; one in the program folder wins over it.
    const bool besideExecutable = QFileInfo::exists(candidates[1]);
    if (!besideExecutable) {
        ASSERT_TRUE(QDir().mkpath(exeFolder + "docs"));
        WriteBytes(candidates[1], "<html></html>");
    }
    EXPECT_EQ(platform::FindUserGuide(), candidates[1]);
    ASSERT_TRUE(QDir().mkpath(home.path() + "/docs"));
    WriteBytes(candidates[0], "<html></html>");
    EXPECT_EQ(platform::FindUserGuide(), candidates[0]);
    if (!besideExecutable) QDir(exeFolder + "docs").removeRecursively();
    qunsetenv("TOLVANE_HOME");
}

}  // namespace
}  // namespace tolvane::test
