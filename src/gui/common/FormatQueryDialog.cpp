/*
 * Builds the question asked when an output format is not available: the label in question, a list
 * of output formats, a never-show box, OK and Cancel. of() finds or makes the one dialog kept as a
 * direct child of the main window; ask() shows it modally, while askOver() lends it to another
 * window, waits without blocking, and then returns it home. OK stores the choice in OutputOptions
 * before closing, and only a choice the store took counts as accepted.
 */
#include "gui/common/FormatQueryDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "core/imaging/OutputFormats.h"
#include "core/settings/OutputOptions.h"
#include "gui/common/DialogService.h"
#include "gui/common/EachFileQuestion.h"
#include "gui/common/OutputFormatList.h"

namespace tolvane::gui {

FormatQueryDialog::FormatQueryDialog(settings::OutputOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("QueryForm"));
    setWindowTitle(QStringLiteral("Query"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setFixedSize(32, 32);
    icon->setAccessibleName(QStringLiteral("Question"));

    format_ = new QLabel(this);
    format_->setObjectName(QStringLiteral("labFormat"));
    format_->setMinimumWidth(42);  // grows for a long extension rather than cutting it
    // The Maximum policy keeps the label no wider than its text, so the sentence takes the spare
    // room.
    format_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* sentence =
        new QLabel(QStringLiteral("is not an available output format. Please choose a format below"), this);
    sentence->setObjectName(QStringLiteral("Label1"));
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignLeft |
                           Qt::AlignTop);  // this platform's fonts are wider than the 447 pixels were made for

    formats_ = MakeOutputFormatList(this);
    auto* formatLabel = new QLabel(QStringLiteral("Output Format:"), this);
    formatLabel->setObjectName(QStringLiteral("labOutFormat"));
    formatLabel->setBuddy(formats_);

    neverShow_ = new QCheckBox(QStringLiteral("Never show this again."), this);
    neverShow_->setObjectName(QStringLiteral("chkNevershow"));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setToolTip(QStringLiteral("Use this output format"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setToolTip(QStringLiteral("Cancel the task"));

    auto* text = new QHBoxLayout;
    text->setSpacing(4);
    text->addWidget(format_, 0, Qt::AlignTop);
    text->addWidget(sentence, 1);
    auto* choice = new QHBoxLayout;
    choice->addWidget(formatLabel);
    choice->addWidget(formats_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(neverShow_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addLayout(text, 0, 1);
    grid->addLayout(choice, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Cancel and the close paths go through reject and leave answer_ as the ask reset it, so they
    // give an unaccepted answer.
    connect(ok, &QPushButton::clicked, this, &FormatQueryDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FormatQueryDialog::reject);
    resize(447, 133);
    setMinimumSize(447, 133);
}

FormatQueryDialog& FormatQueryDialog::of(QWidget* mainWindow, settings::OutputOptions& options) {
    auto* dialog = mainWindow->findChild<FormatQueryDialog*>(QString(), Qt::FindDirectChildrenOnly);
    // `options` is used only when the dialog is first made; a later call returns the existing
    // dialog bound to the options it was made with.
    if (!dialog) dialog = new FormatQueryDialog(options, mainWindow);
    return *dialog;
}

batch::FormatAnswer FormatQueryDialog::ask(const QString& label) {
    format_->setText(label);
    answer_ = {};
    // A modal exec, unlike askOver; answer_ is filled only by an accept the store took.
    exec();
    return answer_;
}

batch::FormatAnswer FormatQueryDialog::askOver(QWidget* window, const QString& label) {
    QPointer<FormatQueryDialog> self(this);
    QPointer<QWidget> home = parentWidget();
    format_->setText(label);
    answer_ = {};
    // Flags are passed along because setParent with a parent alone turns the dialog into an
    // embedded child widget instead of a window.
    if (window && window != home) setParent(window, windowFlags());
    // The batch window may close during the wait and delete the dialog along with it, which the
    // guard below detects.
    WaitForModelessDialog(*this);
    if (!self) return {};  // went with its window
    // Back to the main window, so that the next question (from any window) finds it there.
    if (home && parentWidget() != home) setParent(home, windowFlags());
    return answer_;
}

// The store takes the choice first, then the settings file gets Nevershow and then
// DefaultExtname. A refused write leaves the dialog open with the message, so the user
// can try again or cancel.
void FormatQueryDialog::accept() {
    answer_.accepted = true;
    // The list's current row picks the extension through OutputExtensionAt.
    answer_.extension = imaging::OutputExtensionAt(formats_->currentIndex());
    answer_.neverAsk = neverShow_->isChecked();
    try {
        options_.answerFormatQuestion(answer_.neverAsk, answer_.extension);
    } catch (const Error& e) {
        // A refused store clears the whole answer, so nothing from this attempt counts if the user
        // then cancels.
        answer_ = {};
        Dialogs().error(this, e.message());
        return;
    }
    QDialog::accept();
}

}  // namespace tolvane::gui
