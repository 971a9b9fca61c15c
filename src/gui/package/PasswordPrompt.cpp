#include "gui/package/PasswordPrompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/package/PackagePassword.h"

namespace tolvane::gui {

void MaskPasswordsWithStars(QWidget* window) {
    // The style's own mask character is a dot on most platforms; 42 is "*". Set on the window
    // before its fields exist: a field reads the character when it is made, and does not
    // read it again for a sheet of its own set under an application style sheet (a skin).
    window->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

PasswordPrompt::PasswordPrompt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PasswordPrompt"));
    setWindowTitle(QStringLiteral("Please enter password of this package"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);
    MaskPasswordsWithStars(this);

    auto* label = new QLabel(QStringLiteral("Password:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    passwordField_ = new QLineEdit(this);
    passwordField_->setObjectName(QStringLiteral("EditPassword"));
    passwordField_->setMaxLength(package::kPasswordFieldSize);
    passwordField_->setEchoMode(QLineEdit::Password);
    label->setBuddy(passwordField_);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(label, 0, 0);
    layout->addWidget(passwordField_, 0, 1);
    layout->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    resize(291, 126);
}

std::optional<QString> PasswordPrompt::ask() {
    passwordField_->clear();
    passwordField_->setFocus();
    // The close box counts as Cancel: a user closing the prompt does not mean OK.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return passwordField_->text();
}

}  // namespace tolvane::gui
