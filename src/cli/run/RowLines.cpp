/*
 * Formats each line a run writes to stdout, either as tab-separated text or as compact JSON,
 * chosen once at construction. A real run's rows and summary and a dry run's forecast rows and
 * summary each have their own method. The text forms carry only status, source and output, while
 * the JSON forms add the row number and optional fields.
 */
#include "cli/run/RowLines.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tolvane::cli {

QString JsonLine(const QJsonObject& object) {
    // Compact JSON has no line breaks inside it, so the appended newline gives exactly one object
    // per line.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
}

QString RowLines::row(int row, const QString& status, const QString& source, const QString& output,
                      const QString& error, const QString& note) const {
    // The text form leaves out the row number, the error and the note.
    if (!json_) return QStringLiteral("%1\t%2\t%3\n").arg(status, source, output);
    QJsonObject object{{"row", row}, {"status", status}, {"source", source}, {"output", output}};
    // An empty error or note is left out of the object instead of being written as an empty
    // string.
    if (!error.isEmpty()) object.insert("error", error);
    if (!note.isEmpty()) object.insert("note", note);
    return JsonLine(object);
}

QString RowLines::summary(const batch::RunSummary& summary) const {
    if (!json_)
        return QStringLiteral("%1 done, %2 skipped, %3 failed, %4 not reached\n")
            .arg(summary.done)
            .arg(summary.skipped)
            .arg(summary.failed)
            .arg(summary.notReached);
    return JsonLine({{"summary", QJsonObject{{"done", summary.done},
                                             {"skipped", summary.skipped},
                                             {"failed", summary.failed},
                                             {"notReached", summary.notReached}}}});
}

QString RowLines::forecastRow(int row, const batch::ForecastRow& forecast, const QString& source) const {
    // The status word comes from the forecast action, and both output forms share it.
    const QString status = batch::ForecastActionText(forecast.action);
    if (!json_) return QStringLiteral("%1\t%2\t%3\n").arg(status, source, forecast.output);
    QJsonObject object{{"row", row}, {"status", status}, {"source", source}, {"output", forecast.output}};
    // A negative earlierRow means no collision, and then the key is left out.
    if (forecast.earlierRow >= 0) object.insert("collidesWithRow", forecast.earlierRow);
    return JsonLine(object);
}

QString RowLines::forecastSummary(const batch::RunForecast& forecast) const {
    using Action = batch::ForecastRow::Action;
    // Both kinds of question are counted as one "ask" total in both forms; 2 AskFormat rows and 3
    // AskOverwrite rows print "5 to ask".
    const int asks = forecast.count(Action::AskFormat) + forecast.count(Action::AskOverwrite);
    if (!json_)
        return QStringLiteral("%1 to write, %2 to overwrite, %3 to rename, %4 to skip, %5 to ask\n")
            .arg(forecast.count(Action::Write))
            .arg(forecast.count(Action::Overwrite))
            .arg(forecast.count(Action::Rename))
            .arg(forecast.count(Action::Skip))
            .arg(asks);
    return JsonLine({{"summary", QJsonObject{{"write", forecast.count(Action::Write)},
                                             {"overwrite", forecast.count(Action::Overwrite)},
                                             {"rename", forecast.count(Action::Rename)},
                                             {"skip", forecast.count(Action::Skip)},
                                             {"ask", asks}}}});
}

}  // namespace tolvane::cli
