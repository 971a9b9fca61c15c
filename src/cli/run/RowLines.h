#pragma once
// The lines a run prints on stdout for scripts: STATUS<TAB>SOURCE<TAB>OUTPUT per row and a
// summary line, or with --json one JSON object per line for each of them.

#include <QJsonObject>
#include <QString>

#include "core/batch/RunForecast.h"
#include "core/batch/RunHost.h"

namespace tolvane::cli {

// One JSON object on a line of its own: the form of every --json output line.
QString JsonLine(const QJsonObject& object);

class RowLines {
public:
    explicit RowLines(bool json) : json_(json) {}

    // A row's fate; `error` is the reason a Failed row failed, `note` what was done to a Done
    // row's file when it is worth saying (both JSON only).
    QString row(int row, const QString& status, const QString& source, const QString& output,
                const QString& error = QString(), const QString& note = QString()) const;
    QString summary(const batch::RunSummary& summary) const;

    // A dry run's row: its "Would-" status, and the earlier row it collides with.
    QString forecastRow(int row, const batch::ForecastRow& forecast, const QString& source) const;
    QString forecastSummary(const batch::RunForecast& forecast) const;

private:
    bool json_;
};

}  // namespace tolvane::cli
