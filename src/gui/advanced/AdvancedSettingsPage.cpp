#include "gui/advanced/AdvancedSettingsPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/batch/PresetSteps.h"
#include "gui/advanced/PresetsButton.h"
#include "gui/common/OutputPanel.h"
#include "gui/common/PhotoOptionsPanel.h"
#include "gui/common/PreviewGroup.h"
#include "gui/common/PreviewView.h"
#include "gui/single/ConvertPage.h"
#include "gui/single/DateTimePage.h"
#include "gui/single/ResizePage.h"
#include "gui/single/RotatePage.h"
#include "gui/single/WatermarkPage.h"

namespace tolvane::gui {

namespace {

constexpr QSize kPreviewSize(175, 119);

}  // namespace

AdvancedSettingsPage::AdvancedSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panPara"));

    preview_ = new PreviewGroup({"ImageEnPreview", "chkPreview", "btnZoomIn", "btnZoomOut"}, this);
    preview_->view()->setFixedSize(kPreviewSize);
    rotate_ = new RotatePage(this, RotatePage::AngleField::Fractional);
    resize_ = new ResizePage(this);
    dateTime_ = new DateTimePage(this, PagePreview::None);
    watermark_ = new WatermarkPage(this, PagePreview::None);
    convert_ = new ConvertPage(this, ConvertPage::CustomEntry::LeftOut);
    rotateGroup_ = addGroup("gpbRotate", QStringLiteral("Rotate && Mirror"), rotate_);
    resizeGroup_ = addGroup("gpbResize", QStringLiteral("Resize"), resize_);
    dateTimeGroup_ = addGroup("gpbDateTime", QStringLiteral("Add Date && Time"), dateTime_);
    watermarkGroup_ = addGroup("gpbWatermark", QStringLiteral("Add Watermark"), watermark_);
    convertGroup_ = addGroup("gpbConvert", QStringLiteral("Convert Format"), convert_);

    auto* outputGroup = new QGroupBox(QStringLiteral("Output Options"), this);
    outputGroup->setObjectName(QStringLiteral("gpbOutput"));
    output_ = new OutputPanel(outputGroup);
    auto* outputLayout = new QVBoxLayout(outputGroup);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->addWidget(output_);
    output_->layout()->setContentsMargins(3, 0, 3, 3);

    // Two rows: what the user looks at and turns first above, the rest and the output below.
    auto* top = new QHBoxLayout;
    top->addWidget(preview_, 0, Qt::AlignTop);
    top->addWidget(rotateGroup_, 1);
    top->addWidget(resizeGroup_, 1);
    auto* dateColumn = new QVBoxLayout;
    dateColumn->addWidget(dateTimeGroup_);
    dateColumn->addWidget(convertGroup_);
    dateColumn->addStretch(1);
    auto* outputColumn = new QVBoxLayout;
    outputColumn->addWidget(outputGroup);
    quality_ = new PhotoOptionsPanel(PhotoOptionsPanel::Part::Encoding, this);
    outputColumn->addWidget(quality_);
    presets_ = new PresetsButton(
        this, [this] { return preset(); }, [this](const settings::Preset& chosen) { loadPreset(chosen); });
    outputColumn->addWidget(presets_, 0, Qt::AlignRight);
    outputColumn->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(dateColumn, 5);
    bottom->addWidget(watermarkGroup_, 4, Qt::AlignTop);
    bottom->addLayout(outputColumn, 4);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(3, 3, 3, 3);
    top->setSpacing(3);
    bottom->setSpacing(3);
    rows->addLayout(top);
    rows->addLayout(bottom);
    rows->addStretch(1);

    // Every group but "Convert Format" changes the picture when ticked or unticked.
    for (QGroupBox* group : {rotateGroup_, resizeGroup_, dateTimeGroup_, watermarkGroup_})
        connect(group, &QGroupBox::clicked, this, &AdvancedSettingsPage::previewOutOfDate);
    for (OperationPage* page : {static_cast<OperationPage*>(rotate_), static_cast<OperationPage*>(resize_),
                                static_cast<OperationPage*>(dateTime_), static_cast<OperationPage*>(watermark_)})
        connect(page, &OperationPage::parametersChanged, this, &AdvancedSettingsPage::previewOutOfDate);
}

QGroupBox* AdvancedSettingsPage::addGroup(const char* name, const QString& caption, QWidget* page) {
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(QLatin1String(name));
    group->setCheckable(true);  // an unticked group disables what it holds
    group->setChecked(false);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The group's frame already sets the page off; its own window margins would waste width.
    if (page->layout()) page->layout()->setContentsMargins(3, 2, 3, 4);
    return group;
}

void AdvancedSettingsPage::loadPreferences(const settings::OperationPreferences& preferences) {
    for (OperationPage* page : {static_cast<OperationPage*>(resize_), static_cast<OperationPage*>(rotate_),
                                static_cast<OperationPage*>(dateTime_), static_cast<OperationPage*>(watermark_),
                                static_cast<OperationPage*>(convert_)})
        page->loadPreferences(preferences);
}

void AdvancedSettingsPage::storePreferences(settings::OperationPreferences& preferences) const {
    for (const OperationPage* page :
         {static_cast<const OperationPage*>(resize_), static_cast<const OperationPage*>(rotate_),
          static_cast<const OperationPage*>(dateTime_), static_cast<const OperationPage*>(watermark_),
          static_cast<const OperationPage*>(convert_)})
        page->storePreferences(preferences);
}

settings::Preset AdvancedSettingsPage::preset() const {
    settings::Preset preset;
    preset.rotate = rotateGroup_->isChecked();
    preset.resize = resizeGroup_->isChecked();
    preset.dateTime = dateTimeGroup_->isChecked();
    preset.watermark = watermarkGroup_->isChecked();
    preset.convert = convertGroup_->isChecked();
    const OutputPanelValues output = output_->options();
    preset.outputFolder = output.folder;
    preset.overwritePolicy = output.policy;
    preset.collisionPattern = output.collisionPattern;
    preset.watermarkFile = watermark_->watermarkFile();
    preset.dateTimeFontFamily = dateTime_->params().fontFamily;
    storePreferences(preset.preferences);
    preset.preferences.renamePattern = settings::OperationPreferences{}.renamePattern;
    return preset;
}

void AdvancedSettingsPage::loadPreset(const settings::Preset& preset) {
    const std::pair<QGroupBox*, bool> ticks[] = {{rotateGroup_, preset.rotate},
                                                 {resizeGroup_, preset.resize},
                                                 {dateTimeGroup_, preset.dateTime},
                                                 {watermarkGroup_, preset.watermark},
                                                 {convertGroup_, preset.convert}};
    for (const auto& [group, ticked] : ticks) {
        const QSignalBlocker block(group);
        group->setChecked(ticked);
    }
    output_->setOptions({preset.outputFolder, preset.overwritePolicy, preset.collisionPattern});
    watermark_->setWatermarkFile(preset.watermarkFile);
    settings::OperationPreferences preferences = preset.preferences;
    preferences.dateTimeFont = batch::PresetStampFontPosition(preset);
    loadPreferences(preferences);
    emit previewOutOfDate();
}

batch::AdvancedSteps AdvancedSettingsPage::steps() const {
    batch::AdvancedSteps steps;
    if (rotateGroup_->isChecked()) steps.rotateOrMirror = rotate_->step();
    if (resizeGroup_->isChecked()) {
        const imaging::ops::ResizeParams whole = resize_->params();
        steps.resize = imaging::ops::AdvancedResizeParams{
            whole.mode,   double(whole.width), double(whole.height), whole.preserveRatio, double(whole.percentage),
            whole.filter, whole.side,          whole.shrinkOnly};
    }
    if (dateTimeGroup_->isChecked()) steps.stamp = dateTime_->params();
    if (watermarkGroup_->isChecked()) {
        const batch::SingleWatermark mark = watermark_->watermark();
        steps.watermark = batch::AdvancedWatermark{mark.file, mark.params};
    }
    if (convertGroup_->isChecked()) steps.convertExtension = convert_->extension();
    return steps;
}

void AdvancedSettingsPage::untickAll() {
    for (QGroupBox* group : {rotateGroup_, resizeGroup_, dateTimeGroup_, convertGroup_, watermarkGroup_}) {
        const QSignalBlocker block(group);
        group->setChecked(false);
    }
}

}  // namespace tolvane::gui
