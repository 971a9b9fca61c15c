/*
 * Turns a run's progress into the panel's texts: a word for each row's status, a rounded
 * percentage after each row, and an hours:minutes:seconds elapsed time.
 */
#include "core/batch/RunProgress.h"

namespace tolvane::batch {

QString RowStatusText(RowStatus status) {
    switch (status) {
        case RowStatus::Ready:
            return QStringLiteral("Ready");
        case RowStatus::Done:
            return QStringLiteral("Done");
        case RowStatus::Skipped:
            return QStringLiteral("Skipped");
        case RowStatus::Failed:
            return QStringLiteral("Failed");
    }
    // Reached only by a value outside the four enumerators, which gives an empty text.
    return QString();
}

int ProgressPercent(int index, int rowCount) {
    // A single row, an empty or negative count, or an index at or past the last row all read 100.
    if (rowCount <= 1 || index >= rowCount - 1) return 100;
    if (index <= 0) return 0;
    // Exact integer arithmetic, so 12.5 is a true half and goes to the even 12.
    const long long numerator = static_cast<long long>(index) * 100;
    const long long denominator = rowCount - 1;
    long long quotient = numerator / denominator;
    const long long twiceRemainder = 2 * (numerator % denominator);
    // Rounds half to even. For 9 rows, index 1 gives 100 / 8 = 12 remainder 4; twice 4 equals 8,
    // and 12 is even, so it stays 12. Index 3 gives 37 remainder 4, and 37 is odd, so it becomes
    // 38.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient);
}

QString ElapsedTimeText(long long seconds) {
    // A negative count reads as zero, "0:0:0".
    if (seconds < 0) seconds = 0;
    return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

}  // namespace tolvane::batch
