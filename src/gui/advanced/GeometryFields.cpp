/*
 * Builds the combo boxes and the ratio field that the crop and canvas pages share, and reads their
 * values back. Each list keeps a stored name as item data beside its caption, so ChooseByName and
 * ChosenName work on stored names, never on captions or row numbers. The two list makers name the
 * widget after the parameter's field and select the parameter's default through ChooseByName.
 * ChosenAnchor and TypedRatio turn what is chosen or typed into the imaging types, falling back to
 * the center anchor or to 0:0.
 */
#include "gui/advanced/GeometryFields.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

#include "core/imaging/ops/Anchor.h"

namespace tolvane::gui {

namespace ops = imaging::ops;

QComboBox* MakeChoiceList(QWidget* parent, const settings::OperationParameter& parameter,
                          std::initializer_list<std::pair<QString, QString>> choices) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(parameter.field));
    for (const auto& [caption, name] : choices) list->addItem(caption, name);
    ChooseByName(list, parameter.defaultValue(), parameter);
    return list;
}

QComboBox* MakePlacementList(QWidget* parent, const settings::OperationParameter& parameter) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(parameter.field));
    for (const ops::AnchorName& entry : ops::AnchorNames())
        if (entry.anchor != ops::Anchor::Custom)
            list->addItem(QString::fromLatin1(entry.name), QString::fromLatin1(entry.name));
    ChooseByName(list, parameter.defaultValue(), parameter);
    return list;
}

void ChooseByName(QComboBox* list, const QString& name, const settings::OperationParameter& parameter) {
    // Only the given name is trimmed and lowered; findData then compares it exactly with the
    // stored data, so it finds entries whose stored name is lower case.
    int index = list->findData(name.trimmed().toLower());
    if (index < 0) index = list->findData(parameter.defaultValue());
    // When neither the name nor the default is found, index is -1 and max turns it into 0, the
    // first entry.
    list->setCurrentIndex(std::max(index, 0));
}

QString ChosenName(const QComboBox* list) { return list->currentData().toString(); }

ops::Anchor ChosenAnchor(const QComboBox* list) {
    // A stored name that AnchorFromName does not know, or the empty data of a list with no current
    // entry, gives Center.
    return ops::AnchorFromName(ChosenName(list)).value_or(ops::Anchor::Center);
}

QLineEdit* MakeRatioField(QWidget* parent, const settings::OperationParameter& parameter) {
    auto* field = new QLineEdit(parameter.defaultValue(), parent);
    field->setObjectName(QLatin1String(parameter.field));
    field->setToolTip(QStringLiteral("Across and down, such as 3:2, 1:1 or 16:9"));
    // Wide enough for "1000:1000" in the field's own font, plus 16 pixels of margin.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("1000:1000")) + 16);
    return field;
}

ops::AspectRatio TypedRatio(const QLineEdit* field) {
    return ops::ParseAspectRatio(field->text()).value_or(ops::AspectRatio{0, 0});
}

}  // namespace tolvane::gui
