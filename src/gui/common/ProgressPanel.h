#pragma once
// The progress layout of a batch window: one row per file with its status, the counts, the
// elapsed time, the percentage with its bar, and the Pause, Stop and Cancel/Done buttons.
// A view only: the window reports the run's events to it and acts on its buttons.
//
// It also shows the plan of a run that has not started (the "Check" button): each row's
// "Would-" status and output path, with Back (to the settings) and Apply in place of the
// run's buttons.

#include <QHash>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "core/batch/RunForecast.h"
#include "core/batch/RunHost.h"
#include "core/batch/RunProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tolvane::gui {

class ProgressPanel : public QWidget {
    Q_OBJECT

public:
    explicit ProgressPanel(QWidget* parent = nullptr);

    // A run begins: one "Ready" row per file, counts and time at zero, Pause and Stop shown,
    // Cancel hidden, the one-second timer running.
    void beginRun(const QStringList& files);
    // A row's fate and the file written for it (empty when none). The list keeps the next
    // file in hand in view, unless the user has scrolled away from it.
    void setRowStatus(int row, batch::RowStatus status, const QString& output = QString());
    // What was done to the row's file, shown after its status when that comes.
    void setRowNote(int row, const QString& note);
    void setProgress(int finished, int percent);
    // Paused, the elapsed time stands still.
    void setPaused(bool paused);
    // The run ended: the timer stops, Pause and Stop go, "&Done" closes the window, and a run
    // that did not go through says why it ended.
    void endRun(const batch::RunSummary& summary = {});
    bool isRunning() const { return running_; }
    bool clockRunning() const { return timer_.isActive(); }
    // How the last run ended, in words; empty for one that went through.
    QString endText() const;

    // The plan of a run, one row per file with its action and output path; Back and Apply.
    void showForecast(const QStringList& files, const batch::RunForecast& forecast);
    bool showsForecast() const;

    QString rowStatus(int row) const;
    QString rowOutput(int row) const;
    int rowCount() const;
    long long elapsedSeconds() const { return ticker_.seconds(); }

signals:
    void pauseClicked();
    void stopClicked();
    void closeClicked();
    void backClicked();
    void applyClicked();

private:
    void tick();
    // Rows of `files` with `status`, the counts at zero.
    void fillRows(const QStringList& files, const QString& status);
    void showOutputColumn(bool shown);
    // The status column as wide as its widest text, the output column taking the rest.
    void fitStatusColumn(const QStringList& texts);
    void followRow(int row);
    bool rowInView(int row) const;

    QTableWidget* list_ = nullptr;
    QHash<int, QString> notes_;  // of rows whose status is still to come
    QLabel* total_ = nullptr;
    QLabel* finished_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* percent_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* ending_ = nullptr;
    QTimer timer_;
    batch::ElapsedTicker ticker_;
    bool running_ = false;
    bool forecast_ = false;  // the list shows a plan, not a run
    int followed_ = 0;       // the row kept in view while following
    bool following_ = true;  // false once the user scrolls it out of view
    bool autoScrolling_ = false;
};

class BatchRunner;

// Wires a batch window's run to its progress panel: Pause, Stop and Done act on the run (Done
// closes `window`), the run's rows, progress and end show in the panel, failures in a message.
void ConnectRunToProgress(QWidget* window, BatchRunner* runner, ProgressPanel* progress);

}  // namespace tolvane::gui
