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
    // The turn or the mirror the page describes. Call on the window's thread (the turn's
    // background is the toolkit's button face).
    batch::ImageWork work() const;
    // The same as a step of the one-pass pipeline.
    batch::RotateOrMirror step() const;
    // The quarter turn or mirror the page describes, for a lossless JPEG turn (nullopt for
    // an angle that is not a multiple of 90 degrees).
    std::optional<imaging::Turn> turn() const;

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
