#pragma once
// The questions of a batch window's run, asked with the program's dialogs over the batch
// window, which they leave usable (its Stop closes them): the output format through the one
// format question of the main window, an existing output file with a per-file question
// (Yes, No, Yes to All, No to All).

#include "gui/common/BatchRunner.h"

class QWidget;

namespace tolvane::settings {
class OutputOptions;
}

namespace tolvane::gui {

class DialogRunQuestions : public RunQuestions {
public:
    // `owner` is the batch window; `mainWindow` may be null (the owner then parents the
    // format question), `options` takes the format question's answer.
    DialogRunQuestions(QWidget* owner, QWidget* mainWindow, settings::OutputOptions& options)
        : owner_(owner), mainWindow_(mainWindow), options_(options) {}

    batch::FormatAnswer askOutputFormat(const QString& label) override;
    batch::OverwriteAnswer askOverwrite(const QString& outputPath) override;
    void cancelOpenQuestion() override;

private:
    QWidget* owner_;
    QWidget* mainWindow_;
    settings::OutputOptions& options_;
};

}  // namespace tolvane::gui
