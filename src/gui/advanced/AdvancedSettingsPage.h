#pragma once
// The settings page of the advanced window: the preview of the first file, the seven
// operation groups (each an operation page inside a group box whose tick switches its step
// on), and the output options with Apply and Cancel and the output quality.

#include <QWidget>
#include <vector>

#include "core/batch/ImageSteps.h"
#include "core/settings/Preferences.h"
#include "core/settings/Preset.h"

class QGroupBox;

namespace tolvane::gui {

class CanvasPage;
class ConvertPage;
class CropPage;
class DateTimePage;
class OperationPage;
class OutputPanel;
class PhotoOptionsPanel;
class PresetsButton;
class PreviewGroup;
class ResizePage;
class RotatePage;
class WatermarkPage;

class AdvancedSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit AdvancedSettingsPage(QWidget* parent = nullptr);

    // Restoring selects what the settings say; no handler that would select another
    // choice or refresh the preview runs.
    void loadPreferences(const settings::OperationPreferences& preferences);
    void storePreferences(settings::OperationPreferences& preferences) const;

    // What the page shows as a preset: the ticks, the parameters and the output options.
    settings::Preset preset() const;
    // Shows `preset` (and refreshes the preview once).
    void loadPreset(const settings::Preset& preset);

    // The ticked steps with the parameters their controls hold. Call on the window's thread.
    batch::AdvancedSteps steps() const;
    // Every group unticked, without refreshing the preview once per group.
    void untickAll();

    OutputPanel* output() const { return output_; }
    // How outputs are encoded: the stored photo options, shared with the Options dialog.
    PhotoOptionsPanel* quality() const { return quality_; }
    PreviewGroup* preview() const { return preview_; }
    WatermarkPage* watermark() const { return watermark_; }
    PresetsButton* presets() const { return presets_; }

signals:
    // A tick or a parameter that the preview shows has changed.
    void previewOutOfDate();

private:
    QGroupBox* addGroup(const char* name, const QString& caption, QWidget* page);
    // The pages of the steps that change the picture, in the order they run.
    std::vector<OperationPage*> pictureSteps() const;

    RotatePage* rotate_ = nullptr;
    CropPage* crop_ = nullptr;
    ResizePage* resize_ = nullptr;
    CanvasPage* canvas_ = nullptr;
    DateTimePage* dateTime_ = nullptr;
    WatermarkPage* watermark_ = nullptr;
    ConvertPage* convert_ = nullptr;
    QGroupBox* rotateGroup_ = nullptr;
    QGroupBox* cropGroup_ = nullptr;
    QGroupBox* resizeGroup_ = nullptr;
    QGroupBox* canvasGroup_ = nullptr;
    QGroupBox* dateTimeGroup_ = nullptr;
    QGroupBox* watermarkGroup_ = nullptr;
    QGroupBox* convertGroup_ = nullptr;
    PreviewGroup* preview_ = nullptr;
    OutputPanel* output_ = nullptr;
    PhotoOptionsPanel* quality_ = nullptr;
    PresetsButton* presets_ = nullptr;
};

}  // namespace tolvane::gui
