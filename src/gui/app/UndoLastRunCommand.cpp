/*
 * Puts "Undo last run" into a menu and carries it out. Each time the menu opens, the item's
 * enabled state is refreshed from the journal. Choosing the item reads the journal again, asks,
 * takes the run back, passes the report to the optional `undone` callback and then shows it as
 * text. Any Error thrown on the way ends in an error dialog instead.
 */
#include "gui/app/UndoLastRunCommand.h"

#include <QMenu>

#include "core/common/Error.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

namespace {

const QString kCaption = QStringLiteral("Undo last run");
// A report names at most this many refused files; a long list would not fit on the screen.
constexpr int kListedRefusals = 20;

// The noun agrees with the count: 1 gives "1 file", while 0 and 3 give "0 files" and "3 files".
QString Files(int count) { return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count); }

}  // namespace

void AddUndoLastRunItem(QMenu* menu, QWidget* owner, UndoneRun undone) {
    QAction* item = menu->addAction(QStringLiteral("&Undo last run"));
    item->setObjectName(QStringLiteral("cmiUndoLastRun"));
    // The callback is captured by value, so the connection keeps its own copy for as long as it
    // lasts.
    QObject::connect(item, &QAction::triggered, owner, [owner, undone] { UndoLastRunCommand(owner, undone); });
    // A journal that cannot be read still enables the item, so that choosing it says why.
    QObject::connect(menu, &QMenu::aboutToShow, item, [item] {
        try {
            item->setEnabled(!batch::LastRunToUndo().isEmpty());
        } catch (const Error&) {
            item->setEnabled(true);
        }
    });
}

void UndoLastRunCommand(QWidget* owner, const UndoneRun& undone) {
    try {
        const QString command = batch::LastRunToUndo();
        if (command.isEmpty()) {
            Dialogs().information(owner, QStringLiteral("There is no run to undo."), kCaption);
            return;
        }
        if (!Dialogs().question(owner,
                                QStringLiteral("Take back the last run (%1)? The files it wrote are removed, the "
                                               "files it replaced come back from the Trash, and the files it "
                                               "renamed get their old names.")
                                    .arg(command),
                                kCaption))
            return;
        const batch::UndoReport report = batch::UndoLastRun();
        // The callback runs before the report dialog appears, so a listing can already follow the
        // names given back.
        if (undone) undone(report);
        Dialogs().information(owner, UndoReportText(report), kCaption);
    } catch (const Error& e) {
        Dialogs().error(owner, e.message());
    }
}

QString UndoReportText(const batch::UndoReport& report) {
    using Outcome = batch::UndoStep::Outcome;
    int removed = 0;
    int restored = 0;
    int renamedBack = 0;
    for (const batch::UndoStep& step : report.steps) {
        // Each comparison adds 1 when true and 0 when false.
        removed += step.outcome == Outcome::Removed;
        restored += step.outcome == Outcome::Restored;
        renamedBack += step.outcome == Outcome::RenamedBack;
    }
    // Notes from the undo come first, followed by a blank line, and they are kept even when no run
    // was found.
    QString text = report.notes.isEmpty() ? QString() : report.notes.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    if (!report.found) return text + QStringLiteral("There is no run to undo.");
    text += QStringLiteral("The last run (%1) was taken back: %2 removed, %3 restored, %4 renamed back.")
                .arg(report.command, Files(removed), Files(restored), Files(renamedBack));
    const int refused = report.refused();
    if (refused == 0) return text;
    text += QStringLiteral("\n\n%1 left as it is:").arg(Files(refused));
    int listed = 0;
    for (const batch::UndoStep& step : report.steps) {
        if (step.outcome != Outcome::Refused) continue;
        // The post-increment compares the count from before this step. With 25 refusals, steps 1
        // to 20 are listed, and the 21st adds "... and 5 more." and stops. With exactly 20, the
        // loop ends without that line.
        if (listed++ == kListedRefusals) {
            text += QStringLiteral("\n... and %1 more.").arg(refused - kListedRefusals);
            break;
        }
        text += QStringLiteral("\n%1: %2").arg(step.path, step.detail);
    }
    text += QStringLiteral("\n\nChoosing Undo last run again tries these once more.");
    return text;
}

}  // namespace tolvane::gui
