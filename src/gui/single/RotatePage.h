#pragma once
// Rotate or mirror: a turn by an angle in either direction, or a mirror either way.

#include "core/batch/RunPlan.h"
#include "gui/single/OperationPage.h"

class QRadioButton;
class QSpinBox;

namespace tolvane::gui {

class RotatePage : public OperationPage {
    Q_OBJECT

public:
    explicit RotatePage(QWidget* parent = nullptr);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    // The turn or the mirror the page describes. Call on the window's thread (the turn's
    // background is the toolkit's button face).
    batch::ImageWork work() const;

private:
    QRadioButton* rotate_ = nullptr;
    QRadioButton* mirror_ = nullptr;
    QRadioButton* clockwise_ = nullptr;
    QRadioButton* anticlockwise_ = nullptr;
    QSpinBox* angle_ = nullptr;
    QRadioButton* horizontal_ = nullptr;
    QRadioButton* vertical_ = nullptr;
};

}  // namespace tolvane::gui
