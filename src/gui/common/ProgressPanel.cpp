/*
 * Builds the panel's table, counters and buttons once. It then switches between a run layout
 * (beginRun to endRun) and a plan layout (showForecast) by hiding and showing buttons and the
 * output column. Row statuses arrive by row index; notes reported before a status wait in notes_
 * and are joined to that status when it comes. After each reported row the list scrolls to the
 * next one, until the user scrolls that row out of view; autoScrolling_ marks the panel's own
 * scrolls so the scroll bar handler ignores them. A one-second timer advances ticker_ for the
 * elapsed time, and ConnectRunToProgress wires a BatchRunner to the panel.
 */
#include "gui/common/ProgressPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/common/BatchRunner.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

namespace {

// The object name lets the label be found by name; the minimum width keeps a one-digit value from
// collapsing.
QLabel* Value(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(40);
    return label;
}

// A caption labelling the value beside it for assistive technology; the value keeps its own
// text as its name, so the number itself is read out.
QLabel* Caption(QWidget* parent, const QString& text, QLabel* value) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(value);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Every button has the same fixed size, whatever its caption.
    button->setFixedSize(75, 25);
    return button;
}

}  // namespace

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panAction"));

    // The columns are name, status and output; the output column is hidden until a run or plan
    // shows it.
    list_ = new QTableWidget(0, 3, this);
    list_->setObjectName(QStringLiteral("ltvList"));
    list_->setAccessibleName(QStringLiteral("Progress"));
    list_->setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Status"), QStringLiteral("Output")});
    list_->horizontalHeader()->setMinimumSectionSize(30);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    // Rows are one text line plus 4 px high.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    // The name column keeps its width; a long path shows its end, where the file name is.
    list_->setTextElideMode(Qt::ElideLeft);
    // No horizontal scroll: the last column stretches to fill what the first two leave.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* group = new QGroupBox(this);
    total_ = Value(group, "labTotal", QStringLiteral("0"));
    finished_ = Value(group, "labFinished", QStringLiteral("0"));
    time_ = Value(group, "labTime", batch::ElapsedTimeText(0));
    percent_ = Value(group, "labProgress", QStringLiteral("0%"));
    bar_ = new QProgressBar(group);
    bar_->setObjectName(QStringLiteral("pgbProgress"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QStringLiteral("Progress"));
    // The counts go on row 0; the percentage and the bar go on row 1, with the bar spanning
    // columns 2 to 5 and column 5 taking spare width.
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(Caption(group, QStringLiteral("Total:"), total_), 0, 0);
    grid->addWidget(total_, 0, 1);
    grid->addWidget(Caption(group, QStringLiteral("Finished:"), finished_), 0, 2);
    grid->addWidget(finished_, 0, 3);
    grid->addWidget(Caption(group, QStringLiteral("Elapsed Time:"), time_), 0, 4);
    grid->addWidget(time_, 0, 5);
    grid->addWidget(Caption(group, QStringLiteral("Total:"), percent_), 1, 0);
    grid->addWidget(percent_, 1, 1);
    grid->addWidget(bar_, 1, 2, 1, 4);
    grid->setColumnStretch(5, 1);

    pause_ = Button(this, "btnPause", QStringLiteral("&Pause"));
    stop_ = Button(this, "btnStop", QStringLiteral("&Stop"));
    close_ = Button(this, "btnCancel2", QStringLiteral("&Cancel"));
    back_ = Button(this, "btnBack", QStringLiteral("&Back"));
    apply_ = Button(this, "btnApplyPlan", QStringLiteral("&Apply"));
    // Back and Apply belong only to the plan layout.
    back_->hide();
    apply_->hide();
    ending_ = new QLabel(this);
    ending_->setObjectName(QStringLiteral("labRunEnd"));
    ending_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ending_, 1);
    buttons->addWidget(pause_);
    buttons->addWidget(stop_);
    buttons->addWidget(close_);
    buttons->addWidget(apply_);
    buttons->addWidget(back_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(list_, 1);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(pause_, &QPushButton::clicked, this, &ProgressPanel::pauseClicked);
    connect(stop_, &QPushButton::clicked, this, &ProgressPanel::stopClicked);
    connect(close_, &QPushButton::clicked, this, &ProgressPanel::closeClicked);
    connect(back_, &QPushButton::clicked, this, &ProgressPanel::backClicked);
    connect(apply_, &QPushButton::clicked, this, &ProgressPanel::applyClicked);
    // A scroll the panel did not make decides whether the list keeps following the run: away
    // from the file in hand it stops, back to it it follows again.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // following_ is recomputed on each such scroll, so scrolling back to the followed row
        // turns following on again.
        if (!autoScrolling_) following_ = rowInView(followed_);
    });
    showOutputColumn(false);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &ProgressPanel::tick);
}

void ProgressPanel::fillRows(const QStringList& files, const QString& status) {
    // Repainting is held off while the rows are rebuilt, then turned back on.
    list_->setUpdatesEnabled(false);
    // Notes are keyed by row index, so those of the previous list no longer apply.
    notes_.clear();
    list_->clearContents();
    list_->setRowCount(static_cast<int>(files.size()));
    for (int row = 0; row < files.size(); ++row) {
        list_->setItem(row, 0, new QTableWidgetItem(files[row]));
        list_->setItem(row, 1, new QTableWidgetItem(status));
    }
    list_->setUpdatesEnabled(true);
    total_->setText(QString::number(files.size()));
    finished_->setText(QStringLiteral("0"));
    percent_->setText(QStringLiteral("0%"));
    bar_->setValue(0);
    // The clock restarts at zero for each new list.
    ticker_.reset();
    time_->setText(ticker_.text());
}

// Names and statuses, and where each file goes (once written, or as planned).
void ProgressPanel::showOutputColumn(bool shown) {
    QHeaderView* header = list_->horizontalHeader();
    list_->setColumnHidden(2, !shown);
    // The name column is 130 px wide beside the output column and 300 px without it.
    header->resizeSection(0, shown ? 130 : 300);
}

void ProgressPanel::fitStatusColumn(const QStringList& texts) {
    const QFontMetrics metrics(list_->font());
    // The header caption's width is the starting minimum, so the column is never narrower than its
    // title.
    int widest = list_->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Status"));
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    // Width is the widest text plus both header margins plus 8: a 60 px text with a 4 px margin
    // gives 76.
    list_->horizontalHeader()->resizeSection(1, widest + 2 * list_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8);
}

bool ProgressPanel::rowInView(int row) const {
    const QRect cell = list_->visualRect(list_->model()->index(row, 0));
    // The whole cell must lie in the viewport; a row that does not exist has an invalid rect and
    // counts as not in view.
    return cell.isValid() && list_->viewport()->rect().contains(cell);
}

void ProgressPanel::followRow(int row) {
    // Past the end, the last row is followed, so reporting the last file keeps it in view; an
    // empty list does nothing.
    if (row >= list_->rowCount()) row = list_->rowCount() - 1;
    if (row < 0) return;
    followed_ = row;
    // followed_ is still updated when not following, so a user scrolling back to it finds the
    // right row.
    if (!following_) return;
    // The flag brackets scrollTo so the valueChanged handler does not take this scroll for the
    // user's.
    autoScrolling_ = true;
    list_->scrollTo(list_->model()->index(row, 0), QAbstractItemView::EnsureVisible);
    autoScrolling_ = false;
}

void ProgressPanel::beginRun(const QStringList& files) {
    close_->hide();
    // endRun relabels this button "&Done", so each run restores it.
    close_->setText(QStringLiteral("&Cancel"));
    pause_->setText(QStringLiteral("&Pause"));
    back_->hide();
    apply_->hide();
    pause_->show();
    stop_->show();
    ending_->clear();
    showOutputColumn(true);
    fillRows(files, batch::RowStatusText(batch::RowStatus::Ready));
    // The status column is sized for every status a run can show, so it does not change width
    // during the run.
    fitStatusColumn({batch::RowStatusText(batch::RowStatus::Ready), batch::RowStatusText(batch::RowStatus::Done),
                     batch::RowStatusText(batch::RowStatus::Skipped), batch::RowStatusText(batch::RowStatus::Failed)});
    following_ = true;
    followed_ = 0;
    list_->scrollToTop();
    running_ = true;
    forecast_ = false;
    timer_.start();
}

void ProgressPanel::showForecast(const QStringList& files, const batch::RunForecast& forecast) {
    // A plan is not a run: the clock and the running state stop.
    timer_.stop();
    running_ = false;
    forecast_ = true;
    pause_->hide();
    stop_->hide();
    close_->hide();
    ending_->clear();
    showOutputColumn(true);
    // Statuses start empty and are filled from the forecast below.
    fillRows(files, QString());
    QStringList actions;
    // Rows beyond forecast.rows keep an empty status and no output.
    for (int row = 0; row < files.size() && row < static_cast<int>(forecast.rows.size()); ++row) {
        const batch::ForecastRow& planned = forecast.rows[static_cast<size_t>(row)];
        const QString action = batch::ForecastActionText(planned.action);
        // Each distinct action is counted once for the column width.
        if (!actions.contains(action)) actions << action;
        list_->item(row, 1)->setText(action);
        auto* output = new QTableWidgetItem(planned.output);
        output->setToolTip(planned.output);
        list_->setItem(row, 2, output);
    }
    fitStatusColumn(actions);
    apply_->show();
    back_->show();
    apply_->setFocus();
}

bool ProgressPanel::showsForecast() const { return forecast_; }

void ProgressPanel::setRowStatus(int row, batch::RowStatus status, const QString& output) {
    // take removes the note, so it shows with this status only.
    const QString note = notes_.take(row);
    // A row out of range has no item and is skipped.
    if (QTableWidgetItem* item = list_->item(row, 1)) {
        item->setText(note.isEmpty() ? batch::RowStatusText(status)
                                     : QStringLiteral("%1 (%2)").arg(batch::RowStatusText(status), note));
        item->setToolTip(note);
    }
    // An empty output leaves any earlier output cell as it was.
    if (row >= 0 && row < list_->rowCount() && !output.isEmpty()) {
        auto* item = new QTableWidgetItem(output);
        item->setToolTip(output);
        list_->setItem(row, 2, item);
    }
    // The next file is the one in hand: reporting row 4 keeps row 5 in view.
    followRow(row + 1);
}

void ProgressPanel::setProgress(int finished, int percent) {
    finished_->setText(QString::number(finished));
    percent_->setText(QStringLiteral("%1%").arg(percent));
    bar_->setValue(percent);
}

void ProgressPanel::setPaused(bool paused) {
    pause_->setText(paused ? QStringLiteral("&Resume") : QStringLiteral("&Pause"));
    // Resuming restarts the clock only while a run is going, so a resume after endRun does not
    // start it.
    if (paused)
        timer_.stop();
    else if (running_)
        timer_.start();
}

void ProgressPanel::endRun(const batch::RunSummary& summary) {
    timer_.stop();
    running_ = false;
    // Completed and Failed runs clear the text, so endText() is empty for them.
    switch (summary.end) {
        case batch::RunEnd::QueryCancelled:
            ending_->setText(QStringLiteral("The run was cancelled: no output format was chosen."));
            break;
        case batch::RunEnd::Stopped:
            ending_->setText(QStringLiteral("The run was stopped."));
            break;
        case batch::RunEnd::Completed:
        case batch::RunEnd::Failed:
            ending_->clear();
            break;
    }
    pause_->hide();
    stop_->hide();
    close_->setText(QStringLiteral("&Done"));
    close_->show();
    close_->setFocus();
}

// A later note for the same row replaces the earlier one.
void ProgressPanel::setRowNote(int row, const QString& note) { notes_.insert(row, note); }

QString ProgressPanel::rowStatus(int row) const {
    const QTableWidgetItem* item = list_->item(row, 1);
    return item ? item->text() : QString();
}

QString ProgressPanel::rowOutput(int row) const {
    const QTableWidgetItem* item = list_->item(row, 2);
    return item ? item->text() : QString();
}

int ProgressPanel::rowCount() const { return list_->rowCount(); }

QString ProgressPanel::endText() const { return ending_->text(); }

// Each timer tick advances the elapsed time by one step of ticker_.
void ProgressPanel::tick() { time_->setText(ticker_.tick()); }

void ConnectRunToProgress(QWidget* window, BatchRunner* runner, ProgressPanel* progress) {
    // The panel's Pause/Resume caption follows the state that togglePause returns.
    QObject::connect(progress, &ProgressPanel::pauseClicked, window,
                     [runner, progress] { progress->setPaused(runner->togglePause() == batch::rsPaused); });
    QObject::connect(progress, &ProgressPanel::stopClicked, runner, &BatchRunner::stop);
    QObject::connect(progress, &ProgressPanel::closeClicked, window, &QWidget::close);
    QObject::connect(runner, &BatchRunner::rowNoteReported, progress, &ProgressPanel::setRowNote);
    QObject::connect(runner, &BatchRunner::rowReported, progress,
                     [progress](int row, batch::RowStatus status, const QString& output) {
                         progress->setRowStatus(row, status, output);
                     });
    QObject::connect(runner, &BatchRunner::progressReported, progress, &ProgressPanel::setProgress);
    // The failing row's index is ignored; only the message is shown, in a dialog on window.
    QObject::connect(runner, &BatchRunner::failureReported, window,
                     [window](int, const QString& message) { Dialogs().error(window, message); });
    QObject::connect(runner, &BatchRunner::finished, progress,
                     [progress](const batch::RunSummary& summary) { progress->endRun(summary); });
}

}  // namespace tolvane::gui
