#pragma once
// The crop step of the advanced window: a rectangle (x, y, width and height), the largest
// part of an aspect ratio or a part of a size taken where the anchor says, or a trim of the
// uniform border within a tolerance. The fields a mode does not use are greyed out.

#include "core/imaging/ops/Crop.h"
#include "gui/single/OperationPage.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tolvane::gui {

class CropPage : public OperationPage {
    Q_OBJECT

public:
    explicit CropPage(QWidget* parent = nullptr);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    // What the fields hold; a ratio that is no ratio gives one that CropRefusal refuses.
    imaging::ops::CropParams params() const;

private:
    void enableModeFields();

    QComboBox* mode_ = nullptr;
    QSpinBox* x_ = nullptr;
    QSpinBox* y_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QLineEdit* ratio_ = nullptr;
    QComboBox* anchor_ = nullptr;
    QSpinBox* tolerance_ = nullptr;
};

}  // namespace tolvane::gui
