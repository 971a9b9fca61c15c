#include "gui/common/DialogRunQuestions.h"

#include <QApplication>
#include <QDialog>

#include "gui/common/DialogService.h"
#include "gui/common/FormatQueryDialog.h"

namespace tolvane::gui {

batch::FormatAnswer DialogRunQuestions::askOutputFormat(const QString& label) {
    return FormatQueryDialog::of(mainWindow_ ? mainWindow_ : owner_, options_).ask(label);
}

batch::OverwriteAnswer DialogRunQuestions::askOverwrite(const QString&) {
    const bool yes = Dialogs().question(
        owner_, QStringLiteral("The output file is existent. Do you want to overwrite it?"), QStringLiteral("Query"));
    return yes ? batch::OverwriteAnswer::Yes : batch::OverwriteAnswer::No;
}

void DialogRunQuestions::cancelOpenQuestion() {
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
}

}  // namespace tolvane::gui
