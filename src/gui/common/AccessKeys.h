#pragma once
// Access keys (Alt + an underlined letter) for every caption of a field and every check box
// and radio button of a window that has none yet, so each setting can be reached from the
// keyboard. A key written into a caption is kept; the others are chosen from the caption's
// own letters, word starts first, so that no two controls shown together share one.

#include <QList>

class QWidget;

namespace tolvane::gui {

// Gives keys within `window`. `alternatives` are parts of it that are never shown together
// (the pages of a window that shows one at a time): each may reuse the others' letters, but
// none reuses a letter of the part that is always there. Call once the controls exist;
// calling again covers controls added since.
void GiveAccessKeys(QWidget* window, const QList<QWidget*>& alternatives = {});

// The letter of `text` marked with a single '&' (lower case), or a null character.
QChar AccessKeyOf(const QString& text);

}  // namespace tolvane::gui
