#pragma once
// Every message box and file dialog of the program goes through one service, so that tests
// can put a scripted one in its place and never block on a modal dialog.

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "gui/common/EachFileQuestion.h"

class QWidget;

namespace tolvane::gui {

class DialogService {
public:
    virtual ~DialogService() = default;

    // A notice or refusal: the information icon and OK. The caption defaults to "Information".
    virtual void information(QWidget* owner, const QString& text, const QString& caption);
    // A question with Yes and No and the question icon; true for Yes.
    virtual bool question(QWidget* owner, const QString& text, const QString& caption);
    // A question a run puts once per file (EachFileQuestion.h): `fileName` on a line below
    // `text`, Yes, No, Yes to All and No to All. It does not hold up `owner` while it waits.
    virtual EachFileAnswer questionForEachFile(QWidget* owner, const QString& text, const QString& caption,
                                               const QString& fileName);
    // An error that reached the window's edge: the critical icon and OK.
    virtual void error(QWidget* owner, const QString& text);

    // Several existing files; empty when cancelled. `filters` as QFileDialog takes them.
    virtual QStringList openFiles(QWidget* owner, const QString& caption, const QStringList& filters);
    // The same, opening in `startFolder` (the dialog's own choice when it is empty).
    virtual QStringList openFilesIn(QWidget* owner, const QString& caption, const QStringList& filters,
                                    const QString& startFolder);
    // One existing file; empty when cancelled.
    virtual QString openFile(QWidget* owner, const QString& caption, const QStringList& filters);
    // A file to write; empty when cancelled.
    virtual QString saveFile(QWidget* owner, const QString& caption, const QString& suggestedPath,
                             const QStringList& filters);
    // The same without the dialog's own question about replacing an existing file, for a
    // caller that decides the final name (and asks) itself.
    virtual QString saveFileUnconfirmed(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                        const QStringList& filters);
    // An existing folder; empty when cancelled.
    virtual QString browseFolder(QWidget* owner, const QString& caption, const QString& startFolder);
    // A colour, starting from `initial`; invalid when cancelled.
    virtual QColor chooseColor(QWidget* owner, const QColor& initial);
    // A line of text, starting from `initial`; nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* owner, const QString& caption, const QString& label,
                                           const QString& initial);
    // One of `items`; nothing when cancelled.
    virtual std::optional<QString> chooseItem(QWidget* owner, const QString& caption, const QString& label,
                                              const QStringList& items);
};

// The service in use (the real dialogs unless replaced).
DialogService& Dialogs();

// Puts `service` in place of the current one and returns the previous one (null when it was
// the built-in service). Passing null restores the real dialogs.
std::unique_ptr<DialogService> ReplaceDialogService(std::unique_ptr<DialogService> service);

}  // namespace tolvane::gui
