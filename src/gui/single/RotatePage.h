#pragma once
// Rotate or mirror: a turn by an angle in either direction, or a mirror either way.

#include "core/batch/ImageSteps.h"
#include "gui/single/OperationPage.h"

class QAbstractSpinBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace tolvane::gui {

class RotatePage : public OperationPage {
    Q_OBJECT

public:
    // The single-mode angle is a whole number of degrees; the advanced window's keeps its
    // fraction.
    enum class AngleField { Whole, Fractional };
    explicit RotatePage(QWidget* parent = nullptr, AngleField field = AngleField::Whole);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    // The turn or the mirror the page describes.
    batch::RotateOrMirror step() const;

private:
    double angle() const;

    QRadioButton* rotate_ = nullptr;
    QRadioButton* mirror_ = nullptr;
    QRadioButton* clockwise_ = nullptr;
    QRadioButton* anticlockwise_ = nullptr;
    QSpinBox* wholeAngle_ = nullptr;  // one of the two, as the field was made
    QDoubleSpinBox* fractionalAngle_ = nullptr;
    QRadioButton* horizontal_ = nullptr;
    QRadioButton* vertical_ = nullptr;
};

}  // namespace tolvane::gui
