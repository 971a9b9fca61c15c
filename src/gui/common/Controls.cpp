/*
 * Builds the named controls of the operation pages and labels fields and tabs for assistive
 * technology; the parameter overloads only read the name, range and default out of an
 * OperationParameter and hand them to the plain makers.
 */
#include "gui/common/Controls.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace tolvane::gui {

QSpinBox* MakeSpinBox(QWidget* parent, const char* name, int minimum, int maximum, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The range goes in before the value because QSpinBox clamps to its current range: with the
    // default 0..99, a default of 150 would become 99.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QSpinBox* MakeSpinBox(QWidget* parent, const settings::OperationParameter& parameter) {
    return MakeSpinBox(parent, parameter.field, parameter.minimum, parameter.maximum, parameter.defaultInteger());
}

namespace {

class FractionalSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    // Shortest text instead of six fixed decimals, so 12.5 shows as "12.5" and not "12.500000";
    // locale group separators are stripped when the box hides them.
    QString textFromValue(double value) const override {
        QString text = locale().toString(value, 'g', QLocale::FloatingPointShortest);
        if (!isGroupSeparatorShown()) text.remove(locale().groupSeparator());
        return text;
    }
};

}  // namespace

QDoubleSpinBox* MakeFractionalSpinBox(QWidget* parent, const char* name, double minimum, double maximum, double value) {
    auto* box = new FractionalSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // Decimals are set first because QDoubleSpinBox rounds its range and value to the current
    // count, which is 2 by default: 0.004 would otherwise come out as 0.
    box->setDecimals(6);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QDoubleSpinBox* MakeFractionalSpinBox(QWidget* parent, const settings::OperationParameter& parameter) {
    return MakeFractionalSpinBox(parent, parameter.field, parameter.minimum, parameter.maximum,
                                 parameter.defaultValue().toDouble());
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

QToolButton* MakeSmallButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

QLabel* MakeCaption(QWidget* parent, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    // The accessible name drops the access-key ampersand and a trailing colon: "&Width:" becomes
    // "Width".
    QString name = text;
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    field->setAccessibleName(name);
    return label;
}

void NameTabsForScreenReaders(QTabWidget* pages) {
    for (int i = 0; i < pages->count(); ++i) pages->tabBar()->setAccessibleTabName(i, pages->tabText(i).trimmed());
}

}  // namespace tolvane::gui
