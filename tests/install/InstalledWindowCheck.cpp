// The windows of an installed program, run by an ordinary user: tests/install/check-install.sh
// copies this program into the bin folder of a root-owned prefix (or of ~/.local) beside the
// installed tolvane and runs it there as that user, so that it finds itself installed. It
// checks where the settings go, that a run from the window writes its outputs, and that the
// skins of the user, of the prefix and of the program folder are all listed.

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStandardPaths>

#include "SingleModeFixture.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/SkinFiles.h"
#include "gui/app/AboutForm.h"
#include "gui/settings/OptionsDialog.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

class InstalledWindowTest : public SingleModeTest {
protected:
    void SetUp() override {
        SingleModeTest::SetUp();
        qunsetenv("TOLVANE_HOME");  // the fixture's private program folder is not wanted here
        ASSERT_FALSE(platform::InstalledDataFolder().isEmpty()) << "not run from an installed bin folder";
    }
    QString userSettings() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tolvane/Option.ini";
    }
};

TEST_F(InstalledWindowTest, SettingsAreTheUsersAndARunFromTheWindowWritesItsOutputs) {
    EXPECT_EQ(platform::SettingsFilePath(), userSettings());
    const QString a = makePicture("a.png"), b = makePicture("b.png");
    const QString out = QDir(pictures()).filePath("out");
    open(gui::SingleOperation::Resize, {a, b});
    windowControl<QSpinBox>("edtPercentage")->setValue(50);
    setOutput(out, "rdbOverwrite");
    runToEnd();
    EXPECT_EQ(statuses(), QStringList({"Done", "Done"}));
    EXPECT_EQ(FilesIn(out), QStringList({"a.png", "b.png"}));

    // Options' OK saves too; nothing is written beside the program.
    form().showOptions();
    form().optionsDialog()->findChild<QAbstractButton*>("btnOk")->click();
    EXPECT_TRUE(dialogs_->shown.empty()) << dialogs_->shown[0].text.toStdString();
    EXPECT_TRUE(QFileInfo(userSettings()).isFile());
    EXPECT_TRUE(ReadBytes(userSettings()).contains("OutputDir="));
    EXPECT_FALSE(QFileInfo::exists(platform::ExecutableFolder() + "Option.ini"));

    gui::AboutForm about("Tolvane", "1", nullptr);
    EXPECT_EQ(about.findChild<QLabel*>("labSettingsFile")->text(), "Settings: " + userSettings());
}

TEST_F(InstalledWindowTest, SkinsOfTheUserThePrefixAndTheProgramFolderAreListedTheUsersFirst) {
    const QString userSkins = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tolvane/Skins/";
    QDir().mkpath(userSkins);
    WriteBytes(userSkins + "Blue.mskn", "QWidget { color: #010203; }");
    WriteBytes(userSkins + "Mine.mskn", "QWidget { color: #040506; }");
    const QStringList entries = settings::ListSkinNames(platform::SkinFolders());
    // Blue, Dark and devoir are installed; Portable lies in the program folder's Skins.
    EXPECT_EQ(entries, QStringList({"None", "Blue", "Dark", "devoir", "Mine", "Portable"}));
    EXPECT_EQ(settings::FindSkinFile(platform::SkinFolders(), "Blue"), userSkins + "Blue.mskn");
    EXPECT_EQ(settings::FindSkinFile(platform::SkinFolders(), "Dark"),
              platform::InstalledDataFolder() + "Skins/Dark.mskn");
    EXPECT_EQ(platform::SkinsFolder(), userSkins);

    form().showOptions();
    auto* list = form().optionsDialog()->findChild<QListWidget*>("ltbSkin");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), entries.size());
    EXPECT_TRUE(dialogs_->shown.empty()) << dialogs_->shown[0].text.toStdString();
}

}  // namespace
}  // namespace tolvane::test
