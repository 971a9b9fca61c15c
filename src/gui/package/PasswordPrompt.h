#pragma once
// The prompt for a locked package's password: at most 12 characters, each shown as "*",
// modal and on top of every other window. Created on first use and kept; its field is
// emptied before every showing.

#include <QDialog>
#include <memory>
#include <optional>

class QLineEdit;

namespace tolvane::gui {

namespace Ui {
class PasswordPrompt;
}

class PasswordPrompt : public QDialog {
    Q_OBJECT

public:
    explicit PasswordPrompt(QWidget* parent);
    ~PasswordPrompt() override;

    // Shows the prompt modally; the entered text after OK, nothing after Cancel or the close
    // box.
    std::optional<QString> ask();

    QLineEdit* passwordField() const;

private:
    std::unique_ptr<Ui::PasswordPrompt> ui_;
};

// Makes the password fields of `window` show each character as "*". Call it before the
// fields are made.
void MaskPasswordsWithStars(QWidget* window);

}  // namespace tolvane::gui
