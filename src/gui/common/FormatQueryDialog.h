#pragma once
// The question a run asks when a file's own extension is not an output format: it names
// the extension and offers the output formats. OK makes the chosen format the default
// output extension (and, ticked, turns the question off for good) and stores both in the
// settings file; Cancel, Escape and the frame's close box end the run. One dialog serves
// the whole program, so its selection and tick carry over from one question to the next.

#include <QDialog>

#include "core/batch/RunHost.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace tolvane::settings {
class OutputOptions;
}

namespace tolvane::gui {

class FormatQueryDialog : public QDialog {
    Q_OBJECT

public:
    // OK takes the answer into `options`, which must outlive the dialog.
    FormatQueryDialog(settings::OutputOptions& options, QWidget* parent = nullptr);

    // The program's dialog: a child of `mainWindow`, created on first use.
    static FormatQueryDialog& of(QWidget* mainWindow, settings::OutputOptions& options);

    // Shows the question for `label` (the extension in double quotes) and waits for the
    // answer while the program's events go on.
    batch::FormatAnswer ask(const QString& label);
    // The same, shown over `window` (a run window) for the time of the question, without
    // holding that window up: its Stop stays usable and closes the question as Cancel.
    batch::FormatAnswer askOver(QWidget* window, const QString& label);

    void accept() override;

private:
    settings::OutputOptions& options_;
    QLabel* format_ = nullptr;
    QComboBox* formats_ = nullptr;
    QCheckBox* neverShow_ = nullptr;
    batch::FormatAnswer answer_;
};

}  // namespace tolvane::gui
