#pragma once
// The pack and unpack window: its Pack page packs the BMP and JPEG files of one folder into
// a .orb package, its Unpack page writes a package's images into a folder. Created on first
// use and kept; closing it only hides it, and its fields stay as they were left. The main
// window takes no input while it is up.
//
// The runs work on a thread of their own (PackageRunner). While one is going, "Start Pack"
// and "Unpack" are disabled; closing the window (its close box, Esc or either "Cancel")
// stops the run after the image it is working on, answers a pending question as No or
// Cancel, and never waits for the run. What the run stored so far stays.

#include <QDialog>
#include <functional>
#include <memory>

#include "core/package/PackageRuns.h"

class QProgressBar;

namespace tolvane::gui {

namespace Ui {
class PackageWindow;
}

class PackageRunner;
class PasswordPrompt;

enum class PackagePage { Pack = 0, Unpack = 1 };

class PackageWindow : public QDialog, private package::PackageHost {
    Q_OBJECT

public:
    // `mainWindow` is the window that is blocked while this one is up.
    explicit PackageWindow(QWidget* mainWindow);
    ~PackageWindow() override;

    // Shows the window (centred over the main window the first time) on `page`.
    void showPage(PackagePage page);
    PackagePage currentPage() const;
    bool isRunning() const;

    // Commands of the two pages, as their buttons run them.
    void chooseFolderToPack();
    void choosePackageToWrite();
    void startPack();
    void choosePackageToOpen();
    void chooseUnpackFolder();
    void startUnpack();

signals:
    // A run ended (completed, refused, cancelled, stopped or failed).
    void runFinished();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void prepareStartupPackage();
    void passwordToggled(bool enabled);
    void startRun(QProgressBar* bar, std::function<void(package::PackageHost&)> job, std::function<void()> afterRun);
    void runEnded(const QString& error);
    void setRunning(bool running);

    // The run's host on the GUI thread (PackageRunner carries the worker's calls here).
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    std::optional<QString> AskPassword() override;
    void ShowProgress(int position, int maximum) override;
    void HideProgress() override;
    void SetBusy(bool busy) override;

    std::unique_ptr<Ui::PackageWindow> ui_;  // the two pages
    QWidget* mainWindow_;

    PackageRunner* runner_ = nullptr;
    PasswordPrompt* passwordPrompt_ = nullptr;
    QProgressBar* runProgress_ = nullptr;  // the bar of the run in progress
    std::function<void()> afterRun_;
    bool busy_ = false;
    bool shownBefore_ = false;
};

// The package named on the command line: the window prepares its Unpack page for it when it
// is first created (and only then). `path` should be absolute; an empty one clears it.
void SetStartupPackage(const QString& path);

// Opens the program's one pack and unpack window (creating it on first use, as a child of
// `mainWindow`) on `page`.
PackageWindow* OpenPackageWindow(QWidget* mainWindow, PackagePage page);

}  // namespace tolvane::gui
