#pragma once
// Notes that work on an image leaves for its row ("not resized, kept at its size of ..."), for
// the cases where what was done is not what a user would take for granted. The run engine
// opens a scope on the worker thread for the time it reads and works on one file, so
// ImageWork keeps its one-argument form; outside a scope (a preview) a note goes nowhere.

#include <QString>
#include <QStringList>

namespace tolvane::batch {

class WorkNotesScope {
public:
    WorkNotesScope();
    ~WorkNotesScope();
    WorkNotesScope(const WorkNotesScope&) = delete;
    WorkNotesScope& operator=(const WorkNotesScope&) = delete;

    // The notes left while this scope was the innermost, each once, in the order left.
    const QStringList& notes() const { return notes_; }

private:
    friend void NoteOnRow(const QString& note);
    QStringList notes_;
    WorkNotesScope* previous_ = nullptr;
};

// Leaves `note` in the innermost live scope of this thread; nothing outside one.
void NoteOnRow(const QString& note);

// The row's whole note: the notes joined, "; " between them.
QString JoinedNotes(const QStringList& notes);

}  // namespace tolvane::batch
