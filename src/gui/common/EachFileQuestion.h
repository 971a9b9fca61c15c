#pragma once
// A Yes/No question that a run puts once per file: its text, the file's name on a line below
// it, and "Yes to All" / "No to All" for the files still to come. Escape and the close box
// answer No.
//
// It waits for its answer without holding up its owner (the run window), so the owner's Stop
// and close box stay usable while it is up (the run's Stop closes it as No).

#include <QDialog>

namespace tolvane::gui {

enum class EachFileAnswer { Yes, No, YesToAll, NoToAll };

class EachFileQuestion : public QDialog {
    Q_OBJECT

public:
    EachFileQuestion(const QString& text, const QString& caption, const QString& fileName, QWidget* owner);

    // Shows the question over its owner and returns the answer once it is given (No when it
    // was closed), while the program's events go on.
    EachFileAnswer ask();

    void reject() override;

private:
    void answer(EachFileAnswer given);

    EachFileAnswer answer_ = EachFileAnswer::No;
};

// Shows `dialog` over its owner without blocking the owner's window, and returns its result
// once it is finished, while the program's events go on.
int WaitForModelessDialog(QDialog& dialog);

}  // namespace tolvane::gui
