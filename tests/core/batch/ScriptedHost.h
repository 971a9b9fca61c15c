/*
 * Stands in for the run's host in tests. Each RunHost callback adds one text line to events.
 * Questions take their answers from the front of two queues that the test fills beforehand.
 * rowHandled and fileFailed also keep status names and failure messages in separate lists, which
 * tests check after the run.
 */
#pragma once
// A run host for tests: answers questions from a script and records, as text, everything
// the run showed, with paths relative to a root so runs in different folders compare.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <mutex>

#include "core/batch/RunHost.h"

namespace tolvane::batch::test {

class ScriptedHost : public RunHost {
public:
    explicit ScriptedHost(QString root) : root_(std::move(root)) {}

    std::deque<FormatAnswer> formatAnswers;
    std::deque<OverwriteAnswer> overwriteAnswers;
    std::function<void(int row)> onRowHandled;  // e.g. to press Stop after a row

    FormatAnswer askOutputFormat(int row, const QString&, const QString& label) override {
        record(QStringLiteral("ask format %1 %2").arg(row).arg(label));
        // An exhausted script answers with a default-constructed FormatAnswer.
        if (formatAnswers.empty()) return {};
        FormatAnswer answer = formatAnswers.front();
        formatAnswers.pop_front();
        return answer;
    }
    OverwriteAnswer askOverwrite(int row, const QString& path) override {
        record(QStringLiteral("ask overwrite %1 %2").arg(row).arg(relative(path)));
        // With no scripted answer left the host answers Cancel, so an unplanned question never
        // leads to an overwrite.
        if (overwriteAnswers.empty()) return OverwriteAnswer::Cancel;
        const OverwriteAnswer answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }
    void rowHandled(int row, RowStatus status, const QString& output) override {
        record(QStringLiteral("row %1 %2 %3").arg(row).arg(RowStatusText(status), relative(output)));
        statuses.append(RowStatusText(status));
        // The hook runs after this row's line and status are stored, so it already sees them in
        // the lists.
        if (onRowHandled) onRowHandled(row);
    }
    void progressChanged(int finished, int percent) override {
        record(QStringLiteral("progress %1 %2").arg(finished).arg(percent));
    }
    void fileFailed(int row, const QString& message) override {
        record(QStringLiteral("failed %1").arg(row));
        messages.append(message);
    }
    void runEnded(const RunSummary& summary) override {
        record(QStringLiteral("end %1 %2/%3/%4/%5")
                   .arg(int(summary.end))
                   .arg(summary.done)
                   .arg(summary.skipped)
                   .arg(summary.failed)
                   .arg(summary.notReached));
    }

    QStringList events;
    QStringList statuses;
    QStringList messages;

private:
    // Strips the root as a plain text prefix: with root "/tmp/r", "/tmp/r/out/a.png" becomes
    // "/out/a.png", and paths outside the root stay whole.
    QString relative(const QString& path) const { return path.startsWith(root_) ? path.mid(root_.size()) : path; }
    void record(const QString& event) {
        // Only events is guarded here; statuses and messages are appended without the mutex.
        std::lock_guard lock(mutex_);
        events.append(event);
    }

    QString root_;
    std::mutex mutex_;
};

}  // namespace tolvane::batch::test
