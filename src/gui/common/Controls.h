#pragma once
// Small makers for the controls of the operation pages, so every field carries its name
// and every caption is the buddy of its field.

#include <QString>

#include "core/settings/OperationParameters.h"

class QDoubleSpinBox;
class QLabel;
class QTabWidget;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace tolvane::gui {

QSpinBox* MakeSpinBox(QWidget* parent, const char* name, int minimum, int maximum, int value);
// The field of an operation parameter: its name, range and default from the parameter table.
QSpinBox* MakeSpinBox(QWidget* parent, const settings::OperationParameter& parameter);
QDoubleSpinBox* MakeFractionalSpinBox(QWidget* parent, const settings::OperationParameter& parameter);
// A number field that keeps fractions and shows a value as briefly as it can ("90", "12.5").
QDoubleSpinBox* MakeFractionalSpinBox(QWidget* parent, const char* name, double minimum, double maximum, double value);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption);
// A small button showing `text` ("...", "+"): `hint` is its tooltip and, for assistive
// technology, its name.
QToolButton* MakeSmallButton(QWidget* parent, const char* name, const QString& text, const QString& hint);
// A caption for `field`: its buddy, and the field's accessible name without the colon.
QLabel* MakeCaption(QWidget* parent, const QString& text, QWidget* field);

// Screen readers get each tab's caption without the blanks that widen it on screen.
void NameTabsForScreenReaders(QTabWidget* pages);

// The widest range a field "without limits" offers.
inline constexpr int kUnlimitedMin = settings::kNoMinimum;
inline constexpr int kUnlimitedMax = settings::kNoMaximum;

}  // namespace tolvane::gui
