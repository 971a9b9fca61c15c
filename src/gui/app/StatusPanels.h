#pragma once
// The main window's status bar: seven panels of fixed width (300, 90, 90, 230, 100, 120,
// 22); panel 3 holds the progress bar of the window's long loops.

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <array>
#include <cstdint>

namespace tolvane::gui {

class StatusPanels : public QStatusBar {
    Q_OBJECT

public:
    // The panels, left to right.
    enum Panel { PreviewPath, PreviewSize, PreviewDepth, Progress, FolderTotal, TaskListCount, Grip, kPanelCount };
    static constexpr int kProgressPanel = Progress;

    explicit StatusPanels(QWidget* parent = nullptr);

    QString panelText(Panel panel) const;
    void setPanelText(Panel panel, const QString& text);
    QProgressBar* progressBar() const { return progress_; }
    // A long loop is at item `index` of `count`; cleared, the bar is empty again.
    void showProgress(std::int64_t index, std::int64_t count);
    void clearProgress() { progress_->setValue(0); }
    void showTaskListCount(int count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePanels();

    QWidget* strip_;  // holds the panels side by side; clips them when the window is narrow
    std::array<QLabel*, kPanelCount> labels_{};
    QProgressBar* progress_;
};

}  // namespace tolvane::gui
