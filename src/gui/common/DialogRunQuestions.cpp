/*
 * Answers a run's questions with dialogs: the format question reuses the single FormatQueryDialog
 * kept under the main window, and the overwrite question is a per-file EachFileQuestion whose four
 * answers map one to one onto the run's overwrite answers.
 */
#include "gui/common/DialogRunQuestions.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

#include "gui/common/DialogService.h"
#include "gui/common/FormatQueryDialog.h"

namespace tolvane::gui {

batch::FormatAnswer DialogRunQuestions::askOutputFormat(const QString& label) {
    // With no main window the owner itself keeps the dialog; askOver shows it over the owner
    // either way.
    return FormatQueryDialog::of(mainWindow_ ? mainWindow_ : owner_, options_).askOver(owner_, label);
}

batch::OverwriteAnswer DialogRunQuestions::askOverwrite(const QString& outputPath) {
    switch (Dialogs().questionForEachFile(owner_,
                                          QStringLiteral("The output file is existent. Do you want to overwrite it?"),
                                          QStringLiteral("Query"), QDir::toNativeSeparators(outputPath))) {
        case EachFileAnswer::Yes:
            return batch::OverwriteAnswer::Yes;
        case EachFileAnswer::YesToAll:
            return batch::OverwriteAnswer::YesToAll;
        case EachFileAnswer::NoToAll:
            return batch::OverwriteAnswer::NoToAll;
        case EachFileAnswer::No:
            break;
    }
    return batch::OverwriteAnswer::No;
}

void DialogRunQuestions::cancelOpenQuestion() {
    for (QDialog* open : owner_->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool question = qobject_cast<EachFileQuestion*>(open) || qobject_cast<FormatQueryDialog*>(open);
        if (question && open->isVisible()) open->reject();
    }
    // Also rejects whatever modal dialog is active at that moment, whatever its parent.
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
}

}  // namespace tolvane::gui
