/*
 * Constructors that set each widget's accessible role through SetAccessibleRole, and a splitter
 * whose handles get the separator role as they are created.
 */
#include "gui/common/AccessibleWidgets.h"

#include "gui/common/Accessibility.h"

namespace tolvane::gui {

DecorationLabel::DecorationLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    SetAccessibleRole(this, QAccessible::Separator);
}

ColorSwatch::ColorSwatch(QWidget* parent) : QLineEdit(parent) {
    SetAccessibleRole(this, QAccessible::ColorChooser);  // first: setReadOnly already reports to it
    setReadOnly(true);
}

void ColorSwatch::showColor(const QColor& color) {
    setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(color.name()));
    // The colour's name, such as "#ff0000", is both the background shown and the value read out.
    SetAccessibleValue(this, color.name());
}

DividerSplitter::DividerSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

// QSplitter calls this for each pane added, so every handle of this splitter is a DividerHandle.
QSplitterHandle* DividerSplitter::createHandle() { return new DividerHandle(orientation(), this); }

DividerHandle::DividerHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {
    SetAccessibleRole(this, QAccessible::Separator);
}

}  // namespace tolvane::gui
