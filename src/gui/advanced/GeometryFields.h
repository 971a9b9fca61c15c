#pragma once
// The fields the crop and canvas steps share: a list of choices stored by name (a mode, one
// of the nine anchors) and an aspect ratio typed as "3:2".

#include <QString>
#include <initializer_list>
#include <utility>

#include "core/imaging/ops/Crop.h"
#include "core/settings/OperationParameters.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace tolvane::gui {

// A list of (caption, stored name) choices, named and defaulted from `parameter`.
QComboBox* MakeChoiceList(QWidget* parent, const settings::OperationParameter& parameter,
                          std::initializer_list<std::pair<QString, QString>> choices);
// The nine anchors (custom places nothing here), the parameter's default chosen.
QComboBox* MakePlacementList(QWidget* parent, const settings::OperationParameter& parameter);
// Chooses the entry stored as `name` (in any letter case); the parameter's default, else
// the first entry, for a name the list does not have.
void ChooseByName(QComboBox* list, const QString& name, const settings::OperationParameter& parameter);
QString ChosenName(const QComboBox* list);
imaging::ops::Anchor ChosenAnchor(const QComboBox* list);

QLineEdit* MakeRatioField(QWidget* parent, const settings::OperationParameter& parameter);
// The ratio typed; text that is no ratio gives 0:0, which the steps refuse.
imaging::ops::AspectRatio TypedRatio(const QLineEdit* field);

}  // namespace tolvane::gui
