/*
 * OptionsTest extends MainWindowTest: its SetUp installs FileScriptedDialogs as the dialog service
 * and keeps two typed pointers to it, and its helpers reach the Options dialog through the main
 * window and find controls by object name. Tests write Option.ini and skin files into the private
 * home folder before they open the dialog.
 */
#pragma once
// A main window over a private program folder (with a Skins folder), scripted dialogs that
// also answer the open and save dialogs, and handles on the Options dialog's controls.

#include <QAbstractButton>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include "MainWindowFixture.h"
#include "core/settings/OutputOptions.h"
#include "gui/settings/OptionsDialog.h"
#include "gui/settings/SkinEngine.h"
#include "support/TestFiles.h"

namespace tolvane::test {

// Remembers the filters of the last open or save call and returns the preset file name, which is
// empty unless a test sets one.
class FileScriptedDialogs : public ScriptedDialogs {
public:
    QString fileToOpen;
    QString fileToSave;
    QStringList lastFilters;
    QString openFile(QWidget*, const QString&, const QStringList& filters) override {
        lastFilters = filters;
        return fileToOpen;
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QStringList& filters) override {
        lastFilters = filters;
        return fileToSave;
    }
};

class OptionsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        auto scripted = std::make_unique<FileScriptedDialogs>();
        // Both raw pointers are taken before the move, because scripted is empty afterwards; they
        // point at the object that the dialog service now owns.
        dialogs_ = files_ = scripted.get();
        gui::ReplaceDialogService(std::move(scripted));
        QDir().mkpath(skinsFolder());
    }

    QString skinsFolder() const { return home() + "/Skins/"; }
    QString iniPath() const { return home() + "/Option.ini"; }
    // By default the skin is a one-rule style sheet that gives push buttons a fixed colour.
    void addSkin(const QString& fileName, const QByteArray& sheet = "QPushButton { background-color: #123456; }") {
        WriteBytes(skinsFolder() + fileName, sheet);
    }

    gui::OptionsDialog& dialog() { return *form().optionsDialog(); }
    // Shows the dialog the way the main window's Options command does.
    gui::OptionsDialog& openOptions() {
        form().showOptions();
        return dialog();
    }
    template <typename T>
    T* option(const char* name) {
        // EXPECT rather than ASSERT lets this helper return a value: a missing control records a
        // failure and yields nullptr.
        T* found = dialog().findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList skinEntries() {
        QStringList entries;
        auto* list = option<QListWidget>("ltbSkin");
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries;
    }
    // Clicks the list entry `text`, as a user would.
    void clickSkin(const QString& text) {
        auto* list = option<QListWidget>("ltbSkin");
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        const QRect place = list->visualItemRect(found.first());
        // Clicks the centre of the item's rectangle in the viewport, so the selection goes through
        // the list's own mouse handling.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    void press(const char* name) {
        auto* button = option<QAbstractButton>(name);
        // An ASSERT returns from this void helper early, so no click is attempted on a missing
        // button.
        ASSERT_NE(button, nullptr);
        button->click();
    }

    FileScriptedDialogs* files_ = nullptr;
};

}  // namespace tolvane::test
