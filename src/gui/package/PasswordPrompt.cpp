#include "gui/package/PasswordPrompt.h"

#include <QLineEdit>

#include "core/package/PackagePassword.h"
#include "ui_PasswordPrompt.h"

namespace tolvane::gui {

void MaskPasswordsWithStars(QWidget* window) {
    // The style's own mask character is a dot on most platforms; 42 is "*". Set on the window
    // before its fields exist: a field reads the character when it is made, and does not
    // read it again for a sheet of its own set under an application style sheet (a skin).
    window->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

PasswordPrompt::PasswordPrompt(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PasswordPrompt>()) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    MaskPasswordsWithStars(this);
    ui_->setupUi(this);
    ui_->EditPassword->setMaxLength(package::kPasswordFieldSize);
}

PasswordPrompt::~PasswordPrompt() = default;

QLineEdit* PasswordPrompt::passwordField() const { return ui_->EditPassword; }

std::optional<QString> PasswordPrompt::ask() {
    ui_->EditPassword->clear();
    ui_->EditPassword->setFocus();
    // The close box counts as Cancel: a user closing the prompt does not mean OK.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return ui_->EditPassword->text();
}

}  // namespace tolvane::gui
