#pragma once
// The main window with the advanced window opened from it, over a private program folder,
// with helpers to reach its controls, run it and wait for its preview.

#include <QImage>

#include "MainWindowFixture.h"
#include "gui/advanced/AdvancedModeWindow.h"

namespace tolvane::test {

class AdvancedModeTest : public MainWindowTest {
public:  // the case tables configure the window through these
    // Adds `files` to the task list and presses the Advanced command.
    gui::AdvancedModeWindow& open(const QStringList& files);
    gui::AdvancedModeWindow& window();
    template <typename T>
    T* windowControl(const char* name) {
        T* found = window().findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void tick(const char* groupName, bool on = true);
    // A number field, whole or fractional.
    void setValue(const char* spinBoxName, double value);
    double numberIn(const char* spinBoxName);
    void setText(const char* lineEditName, const QString& text);
    void clickInWindow(const char* buttonName);
    // Output folder and policy ("rdbQuery", "rdbOverwrite", "rdbRename", "rdbIgnore").
    void setOutput(const QString& folder, const char* policyButton);
    // Apply, then waits for the run's end.
    void runToEnd();
    QStringList statuses();
    // Waits until the preview has drawn the newest request, returns its picture.
    QImage settledPreview();

    QString outputFolder(const QString& name = QStringLiteral("out"));
    void writeSettings(const QByteArray& text);
    QString readSetting(const QString& section, const QString& key);
};

// Decodes a file as 24-bit for comparisons.
QImage Load24(const QString& path);

}  // namespace tolvane::test
