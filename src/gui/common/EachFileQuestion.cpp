/*
 * Builds the per-file question dialog and waits for it without modality: ask() runs
 * WaitForModelessDialog, a local event loop that ends when the dialog finishes or is destroyed. A
 * button stores its answer and accepts; Escape and the close box go through reject and store No,
 * so every way out leaves answer_ set.
 */
#include "gui/common/EachFileQuestion.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace tolvane::gui {

EachFileQuestion::EachFileQuestion(const QString& text, const QString& caption, const QString& fileName, QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("EachFileQuestion"));
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Kept alive after closing so ask() can still read answer_; the caller deletes the dialog.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setFixedSize(32, 32);
    auto* question = new QLabel(text, this);
    question->setObjectName(QStringLiteral("labQuestion"));
    auto* file = new QLabel(fileName, this);
    file->setObjectName(QStringLiteral("labFileName"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file->setToolTip(fileName);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const struct {
        const char* name;
        const char* caption;
        EachFileAnswer answer;
    } choices[] = {
        {"btnYes", "&Yes", EachFileAnswer::Yes},
        {"btnNo", "&No", EachFileAnswer::No},
        {"btnYesToAll", "Yes to &All", EachFileAnswer::YesToAll},
        {"btnNoToAll", "N&o to All", EachFileAnswer::NoToAll},
    };
    for (const auto& choice : choices) {
        auto* button = new QPushButton(QString::fromLatin1(choice.caption), this);
        button->setObjectName(QLatin1String(choice.name));
        button->setAutoDefault(false);
        // Only Yes is the default and auto-default is off on all four, so Enter answers Yes
        // whichever button has focus.
        if (choice.answer == EachFileAnswer::Yes) button->setDefault(true);
        // The answer is captured by value because the choices array ends with the constructor.
        connect(button, &QPushButton::clicked, this, [this, given = choice.answer] { answer(given); });
        buttons->addWidget(button);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(question, 0, 1);
    grid->addWidget(file, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void EachFileQuestion::answer(EachFileAnswer given) {
    answer_ = given;
    done(QDialog::Accepted);
}

void EachFileQuestion::reject() {
    answer_ = EachFileAnswer::No;
    QDialog::reject();
}

EachFileAnswer EachFileQuestion::ask() {
    QPointer<EachFileQuestion> self(this);
    // Reset before each wait, so an answer from an earlier ask never carries over.
    answer_ = EachFileAnswer::No;
    WaitForModelessDialog(*this);
    return self ? answer_ : EachFileAnswer::No;  // gone with its owner: closed
}

int WaitForModelessDialog(QDialog& dialog) {
    QPointer<QDialog> guard(&dialog);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Non-modal so the owner's Stop and close box stay usable; the nested loop still returns only
    // when this dialog finishes or is destroyed.
    dialog.setWindowModality(Qt::NonModal);
    // Rejected unless something sets another result, so a dialog closed without one reports
    // Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    return guard ? guard->result() : QDialog::Rejected;
}

}  // namespace tolvane::gui
