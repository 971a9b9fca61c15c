#pragma once
// What assistive technology (a screen reader over AT-SPI) is told about a window beyond what
// Qt tells by itself: the role of a top-level window that is a plain widget, names for tab
// pages and splitter handles, and silence for labels that only draw a shape.

#include <QAccessible>
#include <QString>

class QWidget;

namespace tolvane::gui {

// `widget` is presented with `role` instead of the one its class has. Set before assistive
// technology first asks about the widget (its interface is created once). Qt's own classes
// keep the interfaces Qt gives them: this takes effect for classes of our own (with Q_OBJECT),
// as in AccessibleWidgets.h, and for plain QWidget windows.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);
// The value a widget presented through SetAccessibleRole reads out (e.g. a colour's name).
void SetAccessibleValue(QWidget* widget, const QString& value);

// Prepares a top-level window: presented as `role` when it is a plain widget (a main window
// or dialog says what it is already); its tabs, captions and column headers named without the
// blanks that pad them on screen; a tab set without a name named "Pages"; its splitter
// handles named for the panes they divide. Call once its controls exist.
void PrepareForScreenReaders(QWidget* window, QAccessible::Role role = QAccessible::Dialog);

}  // namespace tolvane::gui
