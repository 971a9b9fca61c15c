// Quitting while a batch window runs: the close box and File > Exit ask before they stop the
// run, and the program ends only once the file in hand is finished.

#include <QTimer>

#include "gui/app/MainWindow.h"
#include "gui/common/BatchRunner.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

namespace {

QList<BatchRunner*> RunningRunners(const QWidget* mainWindow) {
    QList<BatchRunner*> running;
    for (BatchRunner* runner : mainWindow->findChildren<BatchRunner*>())
        if (runner->isRunning()) running << runner;
    return running;
}

}  // namespace

bool MainWindow::mayCloseNow() {
    const QList<BatchRunner*> running = RunningRunners(this);
    if (running.isEmpty()) return true;
    if (quitAfterRuns_) return false;  // asked already: the runs are stopping
    if (!Dialogs().question(this, QStringLiteral("A run is in progress. Stop it and quit?"), QStringLiteral("Query")))
        return false;
    quitAfterRuns_ = true;
    for (BatchRunner* runner : running) runner->stop();
    // The runs end after their files in hand, each in its own time; close when all are over.
    auto* wait = new QTimer(this);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        if (!RunningRunners(this).isEmpty()) return;
        wait->deleteLater();
        close();
    });
    wait->start(20);
    return false;
}

}  // namespace tolvane::gui
