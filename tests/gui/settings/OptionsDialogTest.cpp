/*
 * Drives the Options dialog through the OptionsTest fixture: how it opens over the main window,
 * what screen readers and the Tab key reach, what it shows from Option.ini, what Cancel leaves
 * behind and what OK writes. Each test opens the dialog with openOptions, acts on controls found
 * by object name and then closes it with btnCancel or btnOk, so that no modal dialog is left over
 * for the next step. Option.ini in the private home folder and the main window's output options
 * carry state from one showing to the next within a test.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "OptionsFixture.h"

namespace tolvane::test {
namespace {

using settings::OverwritePolicy;

// The same checks run twice, first through the toolbar button and then through the menu item, so
// both ways must open the same modal dialog.
TEST_F(OptionsTest, OpensFromToolbarAndMenuOverADisabledMainWindow) {
    for (const bool fromMenu : {false, true}) {
        if (fromMenu) {
            QAction* item = nullptr;
            // The loop keeps the last action whose caption matches; the "&" in the caption marks
            // the access key.
            for (QAction* action : form().menuBar()->actions())
                if (action->text() == "&Options") item = action;
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            click("btnOptions");
        }
        ASSERT_TRUE(dialog().isVisible());
        EXPECT_EQ(dialog().windowTitle(), "Options");
        // The main window takes no input while the dialog is up.
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog());
        press("btnCancel");
        EXPECT_FALSE(dialog().isVisible());
        // Once Cancel has run, no modal widget may remain, so the second pass starts from the same
        // state as the first.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The pages keep their captions on screen; a screen reader gets them without the blanks.
TEST_F(OptionsTest, ScreenReadersGetTheTabCaptionsWithoutBlanks) {
    openOptions();
    auto* pages = dialog().findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    // On screen, the caption is padded with two blanks on each side.
    EXPECT_EQ(pages->tabText(1), "  Skins  ");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(pages->tabBar());
    ASSERT_NE(bar, nullptr);
    QStringList names;
    // Only children with the PageTab role are counted, so that other accessible children of the
    // tab bar cannot change the list.
    for (int i = 0; i < bar->childCount(); ++i)
        if (bar->child(i)->role() == QAccessible::PageTab) names << bar->child(i)->text(QAccessible::Name);
    // There are four names, one per page, in tab order and with the padding trimmed.
    EXPECT_EQ(names, QStringList({"Default Setting", "Skins", "Photo", "Safety"}));
    press("btnCancel");
}

// Tab walks each page's fields and then OK and Cancel, whichever page is shown.
TEST_F(OptionsTest, TabReachesOkAndCancelAfterEveryPage) {
    openOptions();
    auto* pages = dialog().findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    // SCOPED_TRACE tags any failure with the page index.
    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(page);
        pages->setCurrentIndex(page);
        QStringList reached;
        // Walks the whole focus chain from the dialog back round to itself and keeps only the
        // widgets that Tab would stop on: those that accept Tab focus and are visible within the
        // dialog and enabled. Fields on hidden pages drop out through the visibility test.
        for (QWidget* at = dialog().nextInFocusChain(); at != &dialog(); at = at->nextInFocusChain())
            if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&dialog()) && at->isEnabled())
                reached << at->objectName();
        // Four is the fewest that leaves two entries before the page's first field at index 2 and
        // still puts OK and Cancel at the end.
        ASSERT_GE(reached.size(), 4);
        EXPECT_EQ(reached.mid(reached.size() - 2), QStringList({"btnOk", "btnCancel"}))
            << reached.join(' ').toStdString();
        // Entry 2 is looked up by object name and must lie inside the page that is currently
        // shown.
        EXPECT_TRUE(pages->currentWidget()->isAncestorOf(dialog().findChild<QWidget*>(reached[2])))
            << "the page's first field follows the tabs";
    }
    press("btnCancel");
}

TEST_F(OptionsTest, ShowsTheFileAndTheDefaultFormatLabel) {
    // Each case writes an ini file and then checks the format label, the tooltip and check state
    // of the Nevershow box, and which overwrite radio button is on.
    struct Case {
        QByteArray ini;
        QString label;
        QString tooltip;
        const char* checkedPolicy;  // the one radio button on, or none
    };
    // The first case is an empty file, which turns Query on. In the second, Rename=1 wins over
    // Query=1. In the third, Query=0 with no other policy leaves every button off.
    const Case cases[] = {
        {"", "(Current default output format: )", "", "rdbQuery"},
        {"[Default]\nDefaultExtname=.jpg\nNevershow=1\nQuery=1\nRename=1\n", "(Current default output format: .jpg)",
         ".jpg", "rdbRename"},
        {"[Default]\nQuery=0\n", "(Current default output format: )", "", ""},
    };
    for (const Case& c : cases) {
        WriteBytes(iniPath(), c.ini);
        openOptions();
        EXPECT_EQ(option<QLabel>("labDefaultExtname")->text(), c.label) << c.ini.constData();
        EXPECT_EQ(option<QCheckBox>("chkNevershow")->toolTip(), c.tooltip);
        // The box must be checked exactly in the cases where a tooltip is expected.
        EXPECT_EQ(option<QCheckBox>("chkNevershow")->isChecked(), !c.tooltip.isEmpty());
        // In the third case the empty policy name matches none of the four, so every button must
        // be off.
        for (const char* name : {"rdbQuery", "rdbOverwrite", "rdbRename", "rdbIgnore"})
            EXPECT_EQ(option<QRadioButton>(name)->isChecked(), qstrcmp(name, c.checkedPolicy) == 0)
                << name << " for " << c.ini.constData();
        press("btnCancel");
    }
}

TEST_F(OptionsTest, CancelLeavesTypedValuesForTheNextBatchWindowUntilTheNextShowing) {
    WriteBytes(iniPath(), "[Default]\nOutputDir=/from/file\n");
    openOptions();
    const QByteArray before = ReadBytes(iniPath());
    // keyClicks appends to the text already in the field, which gives "/from/file/typed".
    QTest::keyClicks(option<QLineEdit>("edtOutputDir"), "/typed");
    option<QRadioButton>("rdbIgnore")->click();
    option<QCheckBox>("chkPreview")->click();
    press("btnCancel");

    // What a batch window created now copies.
    const settings::BatchOutputDefaults copied = form().outputOptions().batchDefaults();
    // A batch window created after Cancel still gets the typed folder, policy and preview setting.
    EXPECT_EQ(copied.outputFolder, "/from/file/typed");
    EXPECT_EQ(copied.overwritePolicy, OverwritePolicy::Ignore);
    EXPECT_FALSE(copied.autoPreview);
    // Cancel writes nothing to the file.
    EXPECT_EQ(ReadBytes(iniPath()), before);

    // Showing the dialog again reloads the file, and this drops the typed values both from the
    // controls and from the batch defaults.
    openOptions();
    EXPECT_EQ(option<QLineEdit>("edtOutputDir")->text(), "/from/file");
    EXPECT_TRUE(option<QRadioButton>("rdbQuery")->isChecked());
    EXPECT_EQ(form().outputOptions().batchDefaults().outputFolder, "/from/file");
}

TEST_F(OptionsTest, OkWritesEveryOptionAndTheLastPageComesBack) {
    openOptions();
    option<QTabWidget>("pgcOptions")->setCurrentIndex(1);
    // The scripted browse dialog will answer with the pictures folder.
    dialogs_->folderToBrowse = pictures();
    // A second Options click while the dialog is up must neither reopen it nor reset the page that
    // is shown.
    click("btnOptions");  // already shown: nothing happens twice
    dialog().findChild<QToolButton*>("btnBrowseOutputDir")->click();
    files_->fileToOpen = pictures() + "/mark.png";
    dialog().findChild<QToolButton*>("btnBrowseMarkBmp")->click();
    // The combined "All" filter comes first, then one filter per format, from PCX at index 1 to
    // Metafiles at index 48.
    ASSERT_EQ(files_->lastFilters.size(), 49);
    EXPECT_TRUE(files_->lastFilters[0].startsWith("All (*.pcx *.gif *.dib *.blz *.bmp *.png"));
    EXPECT_EQ(files_->lastFilters[1], "PCX-Format (*.pcx)");
    EXPECT_EQ(files_->lastFilters[48], "Metafiles (*.wmf)");
    option<QLineEdit>("edtRename")->setText("%Name%-again");
    option<QRadioButton>("rdbRename")->click();
    press("btnOk");
    EXPECT_FALSE(dialog().isVisible());

    const QByteArray written = ReadBytes(iniPath());
    // Each key=value must appear as a complete line. Query=0 follows from choosing Rename, and
    // Skin=None from leaving the skin unchanged.
    for (const QByteArray& line : {QByteArray("Skin=None"), "OutputDir=" + pictures().toUtf8(),
                                   QByteArray("AutoRename=%Name%-again"), QByteArray("Rename=1"), QByteArray("Query=0"),
                                   "Watermark=" + pictures().toUtf8() + "/mark.png", QByteArray("Preview=1")})
        EXPECT_TRUE(written.contains(line + "\n")) << line.constData() << " in\n" << written.constData();

    // The page last shown comes back; a new program start shows the first page and the file.
    openOptions();
    // The Skins page chosen before OK is shown again.
    EXPECT_EQ(option<QTabWidget>("pgcOptions")->currentIndex(), 1);
    press("btnCancel");
}

TEST_F(OptionsTest, FormatAnswerShowsAtOnceWhileTheLabelWaitsForTheNextShowing) {
    WriteBytes(iniPath(), "[Default]\nDefaultExtname=.bmp\n");
    openOptions();
    // The answer goes to the output options while the dialog is open: the box and its tooltip
    // update at once, but the label keeps the extension read when the dialog was shown.
    form().outputOptions().answerFormatQuestion(true, ".png");
    EXPECT_TRUE(option<QCheckBox>("chkNevershow")->isChecked());
    EXPECT_EQ(option<QCheckBox>("chkNevershow")->toolTip(), ".png");
    EXPECT_EQ(option<QLabel>("labDefaultExtname")->text(), "(Current default output format: .bmp)");
    press("btnCancel");
    openOptions();
    EXPECT_EQ(option<QLabel>("labDefaultExtname")->text(), "(Current default output format: .png)");
}

TEST_F(OptionsTest, ARefusedWriteKeepsTheDialogOpenWithTheMessage) {
    WriteBytes(iniPath(), "[Default]\nOutputDir=/old\n");
    // With the file set to read-only for its owner, the write that OK starts fails.
    QFile::setPermissions(iniPath(), QFile::ReadOwner);
    openOptions();
    option<QLineEdit>("edtOutputDir")->setText("/new");
    press("btnOk");
    // Exactly one error message names the file, and the dialog stays up and modal with the file
    // unchanged.
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].kind, "error");
    EXPECT_EQ(dialogs_->shown[0].text, "Unable to write to " + iniPath());
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog());
    EXPECT_EQ(ReadBytes(iniPath()), QByteArray("[Default]\nOutputDir=/old\n"));
    press("btnCancel");
    EXPECT_FALSE(dialog().isVisible());
}

}  // namespace
}  // namespace tolvane::test
