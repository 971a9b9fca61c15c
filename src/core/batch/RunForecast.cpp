#include "core/batch/RunForecast.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/batch/RenameByPattern.h"
#include "core/batch/RunDecisions.h"
#include "core/batch/SameFile.h"
#include "core/common/FileSystem.h"

namespace tolvane::batch {

int RunForecast::count(ForecastRow::Action action) const {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const ForecastRow& row) { return row.action == action; }));
}

QList<int> RunForecast::askingRows() const {
    QList<int> asking;
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].asks()) asking << static_cast<int>(row);
    return asking;
}

RunForecast ForecastRun(const RunPlan& plan) {
    using Action = ForecastRow::Action;
    RunForecast forecast;
    forecast.rows.reserve(static_cast<size_t>(plan.sources.size()));
    // Every claim is kept: in the run an older claim is forgotten only once its file is on
    // disk, where the existence check finds it; here nothing ever reaches the disk.
    QHash<QString, int> claims;  // same-file key of an output path -> last row that writes it
    for (int row = 0; row < plan.sources.size(); ++row) {
        const QString& source = plan.sources[row];
        ForecastRow planned;
        const std::optional<QString> extension = DecideOutputExtension(plan, source, plan.formatDefaults);
        if (!extension) {
            planned.action = Action::AskFormat;
            forecast.rows.push_back(planned);
            continue;
        }
        const int claimant =
            claims.value(SameFileKey(ComposeOutputPath(OutputFolderOf(plan, row), source, *extension)), -1);
        int renamedPast = -1;  // the last earlier row whose output a collision name had to avoid
        const OutputDecision decided = DecideOutput(plan, row, *extension, claimant >= 0, [&](const QString& path) {
            const int earlier = claims.value(SameFileKey(path), -1);
            renamedPast = std::max(renamedPast, earlier);
            return earlier >= 0;
        });
        planned.earlierRow = claimant;
        switch (decided.decision.kind) {
            case OverwriteDecision::Ask:
                planned.action = Action::AskOverwrite;
                planned.output = decided.decision.path;
                break;
            case OverwriteDecision::Skip:
                planned.action = Action::Skip;
                planned.output = decided.plainPath;
                break;
            case OverwriteDecision::Write:
                planned.output = decided.decision.path;
                planned.action = !decided.exists                              ? Action::Write
                                 : decided.decision.path == decided.plainPath ? Action::Overwrite
                                                                              : Action::Rename;
                break;
        }
        // A renamed row also depends on the earlier rows it renamed past: had one of them failed,
        // the name would have been free.
        if (planned.earlierRow < 0 && planned.action == Action::Rename) planned.earlierRow = renamedPast;
        // A question answered Yes claims the path too; it exists already, so later rows see
        // the same either way.
        if (planned.writes() || planned.action == Action::AskOverwrite) claims.insert(SameFileKey(planned.output), row);
        forecast.rows.push_back(planned);
    }
    return forecast;
}

RunForecast ForecastRename(const RenamePlan& plan) {
    using Action = ForecastRow::Action;
    RunForecast forecast;
    const QString pattern = plan.currentPattern();
    // The names earlier rows take (same-file key -> row) and give up, as the run leaves them.
    QHash<QString, int> taken;
    QSet<QString> freed;
    for (int row = 0; row < plan.sources.size(); ++row) {
        const QString& source = plan.sources[row];
        const QString target = RenamedPath(source, row, pattern);
        const QString sourceKey = SameFileKey(source);
        const QString targetKey = SameFileKey(target);
        ForecastRow planned;
        planned.output = target;
        planned.earlierRow = taken.value(targetKey, -1);
        const bool targetExists = planned.earlierRow >= 0 || (!freed.contains(targetKey) && PathExists(target));
        if (targetKey == sourceKey) {
            planned.action = Action::Rename;  // it has its new name already: the run leaves it, Done
        } else if (targetExists) {
            planned.action = Action::Skip;
        } else {
            planned.action = Action::Rename;
            taken.insert(targetKey, row);
            taken.remove(sourceKey);
            freed.insert(sourceKey);
            freed.remove(targetKey);
        }
        forecast.rows.push_back(planned);
    }
    return forecast;
}

QString ForecastActionText(ForecastRow::Action action) {
    switch (action) {
        case ForecastRow::Action::Write:
            return QStringLiteral("Would-write");
        case ForecastRow::Action::Overwrite:
            return QStringLiteral("Would-overwrite");
        case ForecastRow::Action::Rename:
            return QStringLiteral("Would-rename");
        case ForecastRow::Action::Skip:
            return QStringLiteral("Would-skip");
        case ForecastRow::Action::AskFormat:
            return QStringLiteral("Would-ask-format");
        case ForecastRow::Action::AskOverwrite:
            return QStringLiteral("Would-ask-overwrite");
    }
    return QString();
}

}  // namespace tolvane::batch
