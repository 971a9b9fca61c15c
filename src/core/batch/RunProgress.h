#pragma once
// What the progress panel of a run shows: the row statuses, the percentage after each row
// and the elapsed time.

#include <QString>

namespace tolvane::batch {

enum class RowStatus { Ready, Done, Skipped, Failed };

// "Ready", "Done", "Skipped" or "Failed".
QString RowStatusText(RowStatus status);

// The progress after row `index` (counting from 0) of `rowCount` has been handled: 100 for
// the last row, else index * 100 / (rowCount - 1) to the nearest integer, halves to even.
// The index of the row just handled is used, so the first of several rows reads 0.
int ProgressPercent(int index, int rowCount);

// Hours, minutes and seconds without leading zeros: 3725 seconds read "1:2:5".
QString ElapsedTimeText(long long seconds);

// The elapsed time of a run as a count of one-second ticks: while one file takes several
// seconds the ticks still come once a second, and they go on while a run is paused.
class ElapsedTicker {
public:
    void reset() { seconds_ = 0; }
    // One tick of the run's one-second timer; returns the new text.
    QString tick() { return ElapsedTimeText(++seconds_); }
    long long seconds() const { return seconds_; }
    QString text() const { return ElapsedTimeText(seconds_); }

private:
    long long seconds_ = 0;
};

}  // namespace tolvane::batch
