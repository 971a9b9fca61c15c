#pragma once
// The canvas step of the advanced window: the picture padded with a colour to at least a
// size, or to the smallest canvas of an aspect ratio that holds it, placed by an anchor.

#include "core/imaging/ops/Canvas.h"
#include "gui/single/OperationPage.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tolvane::gui {

class CanvasPage : public OperationPage {
    Q_OBJECT

public:
    explicit CanvasPage(QWidget* parent = nullptr);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    // What the fields hold; a ratio or colour that is none gives what CanvasRefusal refuses.
    imaging::ops::CanvasParams params() const;

private:
    void enableModeFields();

    QComboBox* mode_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QLineEdit* ratio_ = nullptr;
    QLineEdit* colour_ = nullptr;
    QComboBox* anchor_ = nullptr;
};

}  // namespace tolvane::gui
