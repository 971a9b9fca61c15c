/*
 * A label that draws its text in navy when the application palette's window colour has a lightness
 * of at least 128, and in that palette's link colour otherwise. It picks again on every palette
 * change.
 */
#include "gui/package/TipLabel.h"

#include <QApplication>
#include <QEvent>

namespace tolvane::gui {

TipLabel::TipLabel(QWidget* parent) : QLabel(parent) { followPalette(); }

void TipLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) followPalette();
}

void TipLabel::followPalette() {
    const QPalette look = QApplication::palette(this);
    const QColor colour =
        look.color(QPalette::Window).lightness() >= 128 ? QColor(0x00, 0x00, 0x80) : look.color(QPalette::Link);
    // setPalette sends its own PaletteChange back into changeEvent, so an unchanged colour returns
    // here instead of being set again.
    if (palette().isBrushSet(QPalette::Active, QPalette::WindowText) && palette().color(QPalette::WindowText) == colour)
        return;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, colour);
    setPalette(own);
}

}  // namespace tolvane::gui
