#pragma once
// A main window over a private program folder, with scripted message boxes and file
// dialogs, and helpers to wait for the window's background work.

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "gui/app/MainWindow.h"
#include "gui/common/DialogService.h"

namespace tolvane::test {

class ScriptedDialogs : public gui::DialogService {
public:
    struct Shown {
        QString kind;  // "information", "question", "error"
        QString caption;
        QString text;
    };
    std::vector<Shown> shown;
    QStringList fileNamesShown;  // of the questions put once per file, in order
    std::deque<bool> answers;    // for questions, in order; No when none is left
    // For questions put once per file, in order; when none is left, `answers` answers them.
    std::deque<gui::EachFileAnswer> eachFileAnswers;
    bool realEachFileQuestions = false;  // show the real per-file question instead
    QStringList filesToOpen;
    QString folderToBrowse;
    QStringList startFolders;  // where each file or folder dialog opened, in order
    // For the text and list questions, in order; a null string, or none left, cancels.
    std::deque<QString> texts;
    QString savePath;  // the answer of every save dialog

    void information(QWidget*, const QString& text, const QString& caption) override {
        shown.push_back({QStringLiteral("information"), caption, text});
    }
    bool question(QWidget*, const QString& text, const QString& caption) override {
        shown.push_back({QStringLiteral("question"), caption, text});
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    gui::EachFileAnswer questionForEachFile(QWidget* owner, const QString& text, const QString& caption,
                                            const QString& fileName) override {
        if (realEachFileQuestions) return DialogService::questionForEachFile(owner, text, caption, fileName);
        if (eachFileAnswers.empty()) {
            fileNamesShown << fileName;
            return question(owner, text, caption) ? gui::EachFileAnswer::Yes : gui::EachFileAnswer::No;
        }
        shown.push_back({QStringLiteral("question"), caption, text});
        fileNamesShown << fileName;
        const gui::EachFileAnswer answer = eachFileAnswers.front();
        eachFileAnswers.pop_front();
        return answer;
    }
    void error(QWidget*, const QString& text) override { shown.push_back({QStringLiteral("error"), {}, text}); }
    QStringList openFiles(QWidget*, const QString&, const QStringList&) override { return filesToOpen; }
    QStringList openFilesIn(QWidget*, const QString&, const QStringList&, const QString& startFolder) override {
        startFolders << startFolder;
        return filesToOpen;
    }
    QString browseFolder(QWidget*, const QString&, const QString& startFolder) override {
        startFolders << startFolder;
        return folderToBrowse;
    }
    QString openFile(QWidget*, const QString&, const QStringList&) override { return filesToOpen.value(0); }
    QString saveFile(QWidget*, const QString&, const QString&, const QStringList&) override { return savePath; }
    std::optional<QString> askText(QWidget*, const QString& caption, const QString& label, const QString&) override {
        return nextText(caption, label);
    }
    std::optional<QString> chooseItem(QWidget*, const QString& caption, const QString& label,
                                      const QStringList&) override {
        return nextText(caption, label);
    }
    std::optional<QString> nextText(const QString& caption, const QString& label) {
        shown.push_back({QStringLiteral("text"), caption, label});
        const QString answer = texts.empty() ? QString() : texts.front();
        if (!texts.empty()) texts.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
};

// Drags `data` onto the task list and drops it there, as a user would.
void DropOnTaskList(gui::MainWindow& form, QMimeData& data);

// The access key of a caption ("&&" is a plain ampersand), lower-cased; null when none.
QChar AccessKey(const QString& caption);
// The buttons, group boxes and labels with a buddy that `top` shows now have an access key
// each of their own.
void ExpectDistinctShownAccessKeys(QWidget* top);

// Processes events until `done` holds or `timeoutMs` passes; returns whether it held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window, made (and Option.ini read) on first use.
    gui::MainWindow& form();
    // Closes the window as the user would (it stores what it remembers) and deletes it; the
    // next form() starts a new one.
    void closeForm();
    QString home() const { return home_.path(); }
    // The user's data folder of this test alone: the runs' journals and the Trash.
    QString userData() const { return userData_.path(); }
    QString pictures() const { return pictures_.path(); }
    // Writes a small PNG of `width` x `height` into the pictures folder, returns its path.
    QString makePicture(const QString& name, int width = 40, int height = 30);
    void writeFile(const QString& name, const QByteArray& bytes);
    // Opens `folder` in the tree and waits for its thumbnails when the thumbnail view is on.
    void openFolderAndWait(const QString& folder);
    template <typename T>
    T* control(const char* name) {
        T* found = form().findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* buttonName);

    ScriptedDialogs* dialogs_ = nullptr;

private:
    QTemporaryDir home_;
    QTemporaryDir pictures_;
    QTemporaryDir userData_;
    QByteArray savedUserData_;
    std::unique_ptr<gui::MainWindow> form_;
};

}  // namespace tolvane::test
