#pragma once
// Resize: by width and height (the height optionally following from the width), by a
// percentage of each image's own size, or in a box mode (fit or fill the width and height,
// the long or short side), with nearest-pixel or smooth resampling and shrinking only.

#include "core/imaging/ops/Resize.h"
#include "gui/single/OperationPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace tolvane::gui {

class ResizePage : public OperationPage {
    Q_OBJECT

public:
    explicit ResizePage(QWidget* parent = nullptr);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    imaging::ops::ResizeParams params() const;

private:
    // While the ratio is kept, the height row gives way to a note that it follows the width.
    void showHeightRow();

    QRadioButton* byWidthHeight_ = nullptr;
    QRadioButton* byPercentage_ = nullptr;
    QRadioButton* byBox_ = nullptr;
    QComboBox* boxMode_ = nullptr;
    QSpinBox* side_ = nullptr;
    QCheckBox* shrinkOnly_ = nullptr;
    // Until the user (or the settings file) decides, shrinking only follows the mode: on for
    // the box modes, off for the others, and is remembered as the mode's default.
    bool shrinkChosen_ = false;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QSpinBox* percentage_ = nullptr;
    QCheckBox* preserveRatio_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLabel* heightPixels_ = nullptr;
    QLabel* ratioNote_ = nullptr;
    QComboBox* filter_ = nullptr;
};

}  // namespace tolvane::gui
