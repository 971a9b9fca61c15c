/*
 * Implements the program's dialogs with Qt's message boxes and its file, colour and input dialogs,
 * and holds the one service that Dialogs() hands out. The service lives in a function-local
 * static; ReplaceDialogService swaps it and gives the caller ownership of the one it replaced, so
 * a scripted service stays in place until swapped again. Each method blocks until its dialog
 * closes; questionForEachFile waits through EachFileQuestion while the program's events keep
 * flowing.
 */
#include "gui/common/DialogService.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace tolvane::gui {

namespace {

std::unique_ptr<DialogService>& CurrentService() {
    // Built on first call, so the real dialogs are in use until something replaces them.
    static std::unique_ptr<DialogService> service = std::make_unique<DialogService>();
    return service;
}

}  // namespace

void DialogService::information(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox::information(owner, caption, text, QMessageBox::Ok);
}

bool DialogService::question(QWidget* owner, const QString& text, const QString& caption) {
    // No is the default button, so Enter on an untouched box answers false.
    return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

EachFileAnswer DialogService::questionForEachFile(QWidget* owner, const QString& text, const QString& caption,
                                                  const QString& fileName) {
    // Guarded because the owner may be destroyed while the question waits, taking this child
    // dialog with it.
    QPointer<EachFileQuestion> question = new EachFileQuestion(text, caption, fileName, owner);
    const EachFileAnswer answer = question->ask();
    delete question.data();  // null when its owner took it along
    return answer;
}

void DialogService::error(QWidget* owner, const QString& text) {
    QMessageBox::critical(owner, QStringLiteral("Error"), text, QMessageBox::Ok);
}

QStringList DialogService::openFiles(QWidget* owner, const QString& caption, const QStringList& filters) {
    return openFilesIn(owner, caption, filters, QString());
}

QStringList DialogService::openFilesIn(QWidget* owner, const QString& caption, const QStringList& filters,
                                       const QString& startFolder) {
    QFileDialog dialog(owner, caption, startFolder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString DialogService::openFile(QWidget* owner, const QString& caption, const QStringList& filters) {
    QFileDialog dialog(owner, caption);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // value(0) gives an empty string when nothing was selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DialogService::saveFile(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                const QStringList& filters) {
    QFileDialog dialog(owner, caption, suggestedPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DialogService::saveFileUnconfirmed(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                           const QStringList& filters) {
    QFileDialog dialog(owner, caption, suggestedPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // QFileDialog asks about replacing an existing file by default; this option turns that
    // question off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DialogService::browseFolder(QWidget* owner, const QString& caption, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner, caption, startFolder, QFileDialog::ShowDirsOnly);
}

QColor DialogService::chooseColor(QWidget* owner, const QColor& initial) {
    return QColorDialog::getColor(initial, owner);
}

DialogService& Dialogs() { return *CurrentService(); }

std::unique_ptr<DialogService> ReplaceDialogService(std::unique_ptr<DialogService> service) {
    std::unique_ptr<DialogService> previous = std::move(CurrentService());
    // The slot never ends up null: a null argument puts a fresh built-in service in, so the
    // previous service returned is not null either and now belongs to the caller.
    CurrentService() = service ? std::move(service) : std::make_unique<DialogService>();
    return previous;
}

std::optional<QString> DialogService::askText(QWidget* owner, const QString& caption, const QString& label,
                                              const QString& initial) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    // Cancel and Escape give nothing, so an accepted empty text can be told apart from a cancel.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> DialogService::chooseItem(QWidget* owner, const QString& caption, const QString& label,
                                                 const QStringList& items) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    // Not editable, so the text returned is picked from the offered items rather than typed.
    dialog.setComboBoxEditable(false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

}  // namespace tolvane::gui
