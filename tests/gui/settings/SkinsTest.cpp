#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "OptionsFixture.h"
#include "gui/app/ThumbnailView.h"

namespace tolvane::test {
namespace {

TEST_F(OptionsTest, SkinListIsSortedWithoutCaseAndCutAtTheFirstDot) {
    for (const char* name : {"Blue.mskn", "aqua.mskn", "readme.txt", "Dark.blue.mskn"}) addSkin(name);
    openOptions();
    EXPECT_EQ(skinEntries(), QStringList({"None", "aqua", "Blue", "Dark", "readme"}));
    // No skin file "devoir" here: the default name matches no entry, so None is selected.
    EXPECT_EQ(option<QListWidget>("ltbSkin")->currentItem()->text(), "None");

    clickSkin("Blue");
    EXPECT_EQ(form().skinEngine().skinFile(), skinsFolder() + "Blue.mskn");
    // The entry "Dark" comes from "Dark.blue.mskn"; there is no "Dark.mskn" to show.
    clickSkin("Dark");
    EXPECT_EQ(form().skinEngine().skinFile(), "");
    EXPECT_TRUE(dialogs_->shown.empty());
    press("btnCancel");

    // Without the Skins folder there are no skins to list, and nothing to report.
    ASSERT_TRUE(QDir(skinsFolder()).removeRecursively());
    openOptions();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_EQ(skinEntries(), QStringList({"None"}));
}

TEST_F(OptionsTest, ASavedSkinThatIsGoneOrUnusableIsToldOnceAndGivesThePlainLook) {
    struct Case {
        const char* saved;
        QByteArray sheet;  // the skin file; none when empty
        const char* told;
    };
    const Case cases[] = {
        {"Gone", "", "The skin Gone cannot be found"},
        {"Huge", "QFrame { image: url(/dev/zero); }", "The skin Huge.mskn cannot be applied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        closeForm();
        dialogs_->shown.clear();
        if (!c.sheet.isEmpty()) addSkin(QString(c.saved) + ".mskn", c.sheet);
        WriteBytes(iniPath(), QByteArray("[Interface]\nSkin=") + c.saved + "\n");
        form();
        ASSERT_EQ(dialogs_->shown.size(), 1u);
        EXPECT_TRUE(dialogs_->shown[0].text.startsWith(c.told)) << dialogs_->shown[0].text.toStdString();
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
        openOptions();
        press("btnCancel");
        EXPECT_EQ(dialogs_->shown.size(), 1u);  // not again at every showing
    }
}

TEST_F(OptionsTest, ASkinThatKeptTheLastStartFromComingUpIsLeftOut) {
    addSkin("Deep.mskn", "QPushButton { background-color: #123456; }");
    WriteBytes(iniPath(), "[Interface]\nSkin=Deep\n");
    // The marker a start lays down while it applies its skin, left by a start that never came up.
    WriteBytes(home() + "/.Option.ini.skin-starting", "");
    form();
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_TRUE(dialogs_->shown[0].text.contains("Deep")) << dialogs_->shown[0].text.toStdString();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(ReadBytes(iniPath()).contains("Skin=None\n"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/.Option.ini.skin-starting"));
}

TEST_F(OptionsTest, APreviewIsCommittedByOkTakenBackByCancelAndKeptByTheCloseBox) {
    struct Case {
        const char* how;
        QString skinAfterClose;  // the engine's skin once the dialog is closed
        QByteArray storedSkin;   // Interface/Skin afterwards
    };
    const Case cases[] = {
        {"btnCancel", "Blue", "Skin=Blue"},
        {"close box", "aqua", "Skin=Blue"},
        {"btnOk", "aqua", "Skin=aqua"},
    };
    addSkin("Blue.mskn");
    addSkin("aqua.mskn");
    for (const Case& c : cases) {
        WriteBytes(iniPath(), "[Interface]\nSkin=Blue\n");
        openOptions();
        EXPECT_EQ(form().skinEngine().skinFile(), skinsFolder() + "Blue.mskn");
        clickSkin("aqua");
        EXPECT_EQ(form().skinEngine().skinFile(), skinsFolder() + "aqua.mskn") << c.how;
        if (qstrcmp(c.how, "close box") == 0)
            dialog().close();
        else
            press(c.how);
        EXPECT_FALSE(dialog().isVisible());
        EXPECT_EQ(form().skinEngine().skinFile(), skinsFolder() + c.skinAfterClose + ".mskn") << c.how;
        EXPECT_EQ(ReadBytes(iniPath()).split('\n').value(1), c.storedSkin) << c.how;
        // The next showing applies the stored skin again.
        openOptions();
        EXPECT_EQ(form().skinEngine().skinFile(), skinsFolder() + c.storedSkin.mid(5) + ".mskn") << c.how;
        press("btnCancel");
    }
}

TEST_F(OptionsTest, ImportExportAndDeleteNeverReplaceAndAskFirst) {
    addSkin("Blue.mskn", "original");
    WriteBytes(pictures() + "/Blue.mskn", "imported");
    WriteBytes(pictures() + "/Green.mskn", "green");
    openOptions();
    const QString engineBefore = form().skinEngine().skinFile();

    files_->fileToOpen = pictures() + "/Blue.mskn";
    press("btnImport");
    EXPECT_EQ(ReadBytes(skinsFolder() + "Blue.mskn"), "original");
    EXPECT_EQ(skinEntries(), QStringList({"None", "Blue"}));
    files_->fileToOpen = pictures() + "/Green.mskn";
    press("btnImport");
    EXPECT_EQ(skinEntries(), QStringList({"None", "Blue", "Green"}));
    EXPECT_EQ(files_->lastFilters, QStringList({"Skin files (*.mskn)"}));
    EXPECT_EQ(form().skinEngine().skinFile(), engineBefore);  // imported, not applied
    EXPECT_TRUE(dialogs_->shown.empty());

    clickSkin("Green");
    files_->fileToSave = pictures() + "/exported";  // exactly as typed: no extension added
    press("btnExport");
    EXPECT_EQ(ReadBytes(pictures() + "/exported"), "green");
    files_->fileToSave = pictures() + "/Blue.mskn";
    press("btnExport");
    EXPECT_EQ(ReadBytes(pictures() + "/Blue.mskn"), "imported");

    dialogs_->answers = {false, true};
    press("btnDelete");
    EXPECT_TRUE(QFileInfo::exists(skinsFolder() + "Green.mskn"));
    press("btnDelete");
    ASSERT_EQ(dialogs_->shown.size(), 2u);
    EXPECT_EQ(dialogs_->shown[1].text, "Are you sure to delete the skin?");
    EXPECT_EQ(dialogs_->shown[1].caption, "Information");
    EXPECT_FALSE(QFileInfo::exists(skinsFolder() + "Green.mskn"));
    EXPECT_EQ(skinEntries(), QStringList({"None", "Blue"}));
    // The deleted skin stays on screen until another is applied; with nothing selected,
    // Export and Delete do nothing and OK stores "None".
    EXPECT_EQ(form().skinEngine().skinFile(), skinsFolder() + "Green.mskn");
    press("btnDelete");
    EXPECT_EQ(dialogs_->shown.size(), 2u);
    press("btnOk");
    EXPECT_TRUE(ReadBytes(iniPath()).contains("Skin=None\n"));
}

// The colour at the middle of a button of a window made now.
QColor NewButtonColour() {
    QDialog window;
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setFixedSize(80, 30);
    (new QVBoxLayout(&window))->addWidget(button);
    window.show();
    return button->grab().toImage().pixelColor(40, 15);
}

TEST_F(OptionsTest, TheSavedSkinStylesWindowsMadeLaterAndNoneBringsThePlainLookBack) {
    addSkin("Deep.mskn",
            "/* palette\n  Window: #204060\n  WindowText: white\n*/\n"
            "QPushButton { background-color: #123456; border: none; }\n");
    WriteBytes(iniPath(), "[Interface]\nSkin=Deep\n");
    const QColor plain = NewButtonColour();
    ASSERT_NE(plain, QColor("#123456"));

    form();  // the start-up applies the saved skin
    EXPECT_EQ(NewButtonColour(), QColor("#123456"));
    QDialog later;
    EXPECT_EQ(later.palette().color(QPalette::Window), QColor("#204060"));
    EXPECT_EQ(later.palette().color(QPalette::WindowText), QColor(Qt::white));

    openOptions();
    clickSkin("None");
    press("btnOk");
    EXPECT_EQ(NewButtonColour(), plain);
    EXPECT_TRUE(ReadBytes(iniPath()).contains("Skin=None\n"));
}

TEST_F(OptionsTest, ASkinChosenLaterRecoloursThumbnailsAlreadyShown) {
    addSkin("Light.mskn", "/* palette\n Window: #f0f0f0\n Button: #e0e0e0\n*/\nQLabel { color: black; }\n");
    addSkin("Deep.mskn", "/* palette\n Window: #204060\n Button: #305070\n*/\nQLabel { color: white; }\n");
    WriteBytes(iniPath(), "[Interface]\nSkin=Light\n");
    makePicture("a.png");
    openFolderAndWait(pictures());
    gui::ThumbnailView* view = form().thumbnails();
    ASSERT_EQ(view->count(), 1);
    // The tile's face, as painted, just inside its corner.
    const auto face = [view] {
        return view->viewport()->grab().toImage().pixelColor(view->tileRect(0).topLeft() + QPoint(1, 1));
    };
    ASSERT_EQ(face(), QColor("#e0e0e0"));

    openOptions();
    clickSkin("Deep");
    EXPECT_TRUE(WaitUntil([&] { return face() == QColor("#305070"); }, 2000)) << face().name().toStdString();
    press("btnCancel");
    EXPECT_TRUE(WaitUntil([&] { return face() == QColor("#e0e0e0"); }, 2000));
}

}  // namespace
}  // namespace tolvane::test
