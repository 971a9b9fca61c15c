#pragma once
// The main window with the single-mode window opened from it, over a private program
// folder, with helpers to fill the task list, set the output options, answer the format
// question and wait for a run.

#include <QTimer>

#include "MainWindowFixture.h"
#include "gui/single/SingleModeWindow.h"

namespace tolvane::test {

// Answers every format question that comes up, in order, while it lives.
class FormatQueryScript {
public:
    struct Answer {
        enum Kind { Ok, Cancel, CloseFrame } kind = Ok;
        int formatIndex = 0;
        bool neverShow = false;
    };
    explicit FormatQueryScript(std::vector<Answer> answers);

    QStringList labelsShown;  // labFormat of each question, in order
    QStringList ownersShown;  // the objectName of the window each question was shown over

private:
    void poll();
    std::vector<Answer> answers_;
    size_t next_ = 0;
    QTimer timer_;
};

class SingleModeTest : public MainWindowTest {
public:  // the case tables configure the window through these
    // Adds `files` to the task list and opens the window for `operation`.
    gui::SingleModeWindow& open(gui::SingleOperation operation, const QStringList& files);
    gui::SingleModeWindow& window();
    template <typename T>
    T* windowControl(const char* name) {
        T* found = window().findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Output folder and policy ("rdbQuery", "rdbOverwrite", "rdbRename", "rdbIgnore").
    void setOutput(const QString& folder, const char* policyButton);
    void clickInWindow(const char* buttonName);
    // Starts the run with Apply (btnApplyRename for Rename) and waits for its end.
    void runToEnd();
    bool waitForRunEnd(int timeoutMs = 30000);
    QStringList statuses();
    // "labProgress" after every reported row of the run to come.
    void recordProgress();
    QStringList progressTexts;

    QString outputFolder();
    // Option.ini of the private program folder, as text.
    void writeSettings(const QByteArray& text);
    QString readSetting(const QString& section, const QString& key);
};

}  // namespace tolvane::test
