#include "core/batch/WorkNotes.h"

namespace tolvane::batch {

namespace {

WorkNotesScope*& Current() {
    thread_local WorkNotesScope* scope = nullptr;
    return scope;
}

}  // namespace

WorkNotesScope::WorkNotesScope() : previous_(Current()) { Current() = this; }

WorkNotesScope::~WorkNotesScope() { Current() = previous_; }

void NoteOnRow(const QString& note) {
    WorkNotesScope* scope = Current();
    // A step may ask twice for one image (a size worked out before the read and again after).
    if (scope && !scope->notes_.contains(note)) scope->notes_.append(note);
}

QString JoinedNotes(const QStringList& notes) {
    QStringList kept;
    for (const QString& note : notes)
        if (!note.isEmpty()) kept.append(note);
    return kept.join(QStringLiteral("; "));
}

}  // namespace tolvane::batch
