#pragma once
// Watermark: a picture blended onto every image with a weight, centred or at an offset,
// with a preview of the first file.

#include <functional>

#include "core/batch/ImageSteps.h"
#include "gui/single/OperationPage.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace tolvane::gui {

class AnchorFields;
class PreviewGroup;

class WatermarkPage : public OperationPage {
    Q_OBJECT

public:
    explicit WatermarkPage(QWidget* parent = nullptr, PagePreview preview = PagePreview::Own);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    batch::SingleWatermark watermark() const;

    QString watermarkFile() const;
    void setWatermarkFile(const QString& file);

    void setFirstFileSource(std::function<QString()> firstFile) { firstFile_ = std::move(firstFile); }
    // Null with PagePreview::None.
    PreviewGroup* preview() const { return preview_; }
    // Redraws when the box is ticked, or always with `force`; nothing changes while the
    // watermark file does not exist.
    void refreshPreview(bool force = false);

private:
    void browse();
    void edited();

    QLineEdit* file_ = nullptr;
    QSlider* weight_ = nullptr;
    QSpinBox* weightNumber_ = nullptr;
    QRadioButton* center_ = nullptr;
    QRadioButton* custom_ = nullptr;
    QSpinBox* offsetX_ = nullptr;
    QSpinBox* offsetY_ = nullptr;
    AnchorFields* anchor_ = nullptr;
    QSpinBox* scale_ = nullptr;
    QCheckBox* tile_ = nullptr;
    QSpinBox* spacing_ = nullptr;
    PreviewGroup* preview_ = nullptr;
    std::function<QString()> firstFile_;
};

}  // namespace tolvane::gui
