/*
 * Builds the advanced window's settings page and turns what it shows into steps, presets and
 * stored preferences. Seven operation pages are each wrapped in a checkable group box and laid out
 * in three columns, beside the preview, the output panel, the encoding options and the presets
 * button. The group ticks decide which steps steps() fills and which flags preset() sets; the
 * pages' own controls supply the parameters. Ticks of the six picture groups and parameter changes
 * of their pages all lead to previewOutOfDate; loadPreset and untickAll block the group signals,
 * and only loadPreset then emits once.
 */
#include "gui/advanced/AdvancedSettingsPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/batch/PresetSteps.h"
#include "gui/advanced/CanvasPage.h"
#include "gui/advanced/CropPage.h"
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

// The preview's view gets this one fixed size in the constructor, so the layout never stretches
// it.
constexpr QSize kPreviewSize(175, 119);

}  // namespace

AdvancedSettingsPage::AdvancedSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panPara"));

    preview_ = new PreviewGroup({"ImageEnPreview", "chkPreview", "btnZoomIn", "btnZoomOut"}, this);
    preview_->view()->setFixedSize(kPreviewSize);
    // Each page is created without a group and is moved into its group box by addGroup, because
    // adding it to the box's layout gives it the box as parent.
    rotate_ = new RotatePage(this, RotatePage::AngleField::Fractional);
    crop_ = new CropPage(this);
    resize_ = new ResizePage(this);
    canvas_ = new CanvasPage(this);
    dateTime_ = new DateTimePage(this, PagePreview::None);
    watermark_ = new WatermarkPage(this, PagePreview::None);
    convert_ = new ConvertPage(this, ConvertPage::CustomEntry::LeftOut);
    // A doubled ampersand shows one literal "&" in a Qt caption, where a single one would mark a
    // shortcut key.
    rotateGroup_ = addGroup("gpbRotate", QStringLiteral("Rotate && Mirror"), rotate_);
    cropGroup_ = addGroup("gpbCrop", QStringLiteral("Crop && Trim Borders"), crop_);
    resizeGroup_ = addGroup("gpbResize", QStringLiteral("Resize"), resize_);
    canvasGroup_ = addGroup("gpbCanvas", QStringLiteral("Canvas"), canvas_);
    dateTimeGroup_ = addGroup("gpbDateTime", QStringLiteral("Add Date && Time"), dateTime_);
    watermarkGroup_ = addGroup("gpbWatermark", QStringLiteral("Add Watermark"), watermark_);
    convertGroup_ = addGroup("gpbConvert", QStringLiteral("Convert Format"), convert_);

    // Output is built by hand rather than by addGroup because it is not checkable: its options
    // apply to every run.
    auto* outputGroup = new QGroupBox(QStringLiteral("Output Options"), this);
    outputGroup->setObjectName(QStringLiteral("gpbOutput"));
    output_ = new OutputPanel(outputGroup);
    auto* outputLayout = new QVBoxLayout(outputGroup);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->addWidget(output_);
    // The box's layout adds no margin, so this small inset on the panel's own layout is the only
    // spacing around it.
    output_->layout()->setContentsMargins(3, 0, 3, 3);
    quality_ = new PhotoOptionsPanel(PhotoOptionsPanel::Part::Encoding, this);
    // The button saves what preset() reports and shows a chosen preset through loadPreset().
    presets_ = new PresetsButton(
        this, [this] { return preset(); }, [this](const settings::Preset& chosen) { loadPreset(chosen); });

    // Three columns that fit a 1024 x 768 screen: the preview with the steps that change the
    // picture's shape, the widest steps, then the stamp with where and how the outputs go. A
    // column stacks its groups from the top; the steps run in their fixed order wherever
    // their groups are.
    const auto column = [](std::initializer_list<QWidget*> widgets) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(3);
        for (QWidget* widget : widgets) stack->addWidget(widget);
        // The trailing stretch takes any spare height, so a column's groups stay packed at its
        // top.
        stack->addStretch(1);
        return stack;
    };
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(3, 3, 3, 3);
    columns->setSpacing(3);
    QVBoxLayout* first = column({preview_, rotateGroup_, cropGroup_, canvasGroup_});
    first->setAlignment(preview_, Qt::AlignHCenter);
    // Each column has stretch factor 1, so the three share spare width equally.
    columns->addLayout(first, 1);
    columns->addLayout(column({resizeGroup_, watermarkGroup_, convertGroup_}), 1);
    QVBoxLayout* last = column({dateTimeGroup_, outputGroup, quality_, presets_});
    last->setAlignment(presets_, Qt::AlignRight);
    columns->addLayout(last, 1);

    // Every group but "Convert Format" changes the picture when ticked or unticked.
    for (QGroupBox* group : {rotateGroup_, cropGroup_, resizeGroup_, canvasGroup_, dateTimeGroup_, watermarkGroup_})
        connect(group, &QGroupBox::clicked, this, &AdvancedSettingsPage::previewOutOfDate);
    // QGroupBox::clicked comes only from the user, never from setChecked, so restoring ticks here
    // raises no refresh. Convert's page is left out of both loops, because pictureSteps() lists
    // only the six picture pages.
    for (OperationPage* page : pictureSteps())
        connect(page, &OperationPage::parametersChanged, this, &AdvancedSettingsPage::previewOutOfDate);
}

// Rotate, crop, resize, canvas, date and time, then watermark: the run order. Convert is left out
// because it changes no pixels; the preference methods handle it separately.
std::vector<OperationPage*> AdvancedSettingsPage::pictureSteps() const {
    return {rotate_, crop_, resize_, canvas_, dateTime_, watermark_};
}

QGroupBox* AdvancedSettingsPage::addGroup(const char* name, const QString& caption, QWidget* page) {
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(QLatin1String(name));
    group->setCheckable(true);  // an unticked group disables what it holds
    // New groups start unticked, so a step runs only once its group is ticked.
    group->setChecked(false);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The group's frame already sets the page off; its own window margins would waste width.
    if (page->layout()) page->layout()->setContentsMargins(3, 2, 3, 4);
    return group;
}

// Touches no group tick, only the pages' parameters; ticks come from loadPreset.
void AdvancedSettingsPage::loadPreferences(const settings::OperationPreferences& preferences) {
    for (OperationPage* page : pictureSteps()) page->loadPreferences(preferences);
    convert_->loadPreferences(preferences);
}

void AdvancedSettingsPage::storePreferences(settings::OperationPreferences& preferences) const {
    for (const OperationPage* page : pictureSteps()) page->storePreferences(preferences);
    convert_->storePreferences(preferences);
}

// Ticks come from the group boxes, output choices from the output panel, and everything else from
// the pages through storePreferences.
settings::Preset AdvancedSettingsPage::preset() const {
    settings::Preset preset;
    preset.rotate = rotateGroup_->isChecked();
    preset.crop = cropGroup_->isChecked();
    preset.resize = resizeGroup_->isChecked();
    preset.canvas = canvasGroup_->isChecked();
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
    // Whatever storePreferences left in renamePattern, the preset keeps the default of a fresh
    // OperationPreferences.
    preset.preferences.renamePattern = settings::OperationPreferences{}.renamePattern;
    return preset;
}

void AdvancedSettingsPage::loadPreset(const settings::Preset& preset) {
    const std::pair<QGroupBox*, bool> ticks[] = {{rotateGroup_, preset.rotate},     {cropGroup_, preset.crop},
                                                 {resizeGroup_, preset.resize},     {canvasGroup_, preset.canvas},
                                                 {dateTimeGroup_, preset.dateTime}, {watermarkGroup_, preset.watermark},
                                                 {convertGroup_, preset.convert}};
    for (const auto& [group, ticked] : ticks) {
        // Blocking the group keeps toggled and clicked from firing while each tick is set.
        const QSignalBlocker block(group);
        group->setChecked(ticked);
    }
    output_->setOptions({preset.outputFolder, preset.overwritePolicy, preset.collisionPattern});
    watermark_->setWatermarkFile(preset.watermarkFile);
    settings::OperationPreferences preferences = preset.preferences;
    // The stamp's font setting is rebuilt from the whole preset by PresetStampFontPosition before
    // the pages load it.
    preferences.dateTimeFont = batch::PresetStampFontPosition(preset);
    loadPreferences(preferences);
    // One refresh after every field is set; the pages' own changes raised none while loading.
    emit previewOutOfDate();
}

// Only ticked groups fill their member; an unticked group leaves what a default-built
// AdvancedSteps holds.
batch::AdvancedSteps AdvancedSettingsPage::steps() const {
    batch::AdvancedSteps steps;
    if (rotateGroup_->isChecked()) steps.rotateOrMirror = rotate_->step();
    if (cropGroup_->isChecked()) steps.crop = crop_->params();
    if (resizeGroup_->isChecked()) {
        const imaging::ops::ResizeParams whole = resize_->params();
        // Aggregate initialisation is positional, so this list must follow AdvancedResizeParams'
        // member order. The integer width, height and percentage are widened to double; a width of
        // 800 becomes 800.0.
        steps.resize = imaging::ops::AdvancedResizeParams{
            whole.mode,   double(whole.width), double(whole.height), whole.preserveRatio, double(whole.percentage),
            whole.filter, whole.side,          whole.shrinkOnly};
    }
    if (canvasGroup_->isChecked()) steps.canvas = canvas_->params();
    if (dateTimeGroup_->isChecked()) steps.stamp = dateTime_->params();
    if (watermarkGroup_->isChecked()) {
        const batch::SingleWatermark mark = watermark_->watermark();
        steps.watermark = batch::AdvancedWatermark{mark.file, mark.params};
    }
    // Only the chosen extension goes into the steps.
    if (convertGroup_->isChecked()) steps.convertExtension = convert_->extension();
    return steps;
}

void AdvancedSettingsPage::untickAll() {
    for (QGroupBox* group :
         {rotateGroup_, cropGroup_, resizeGroup_, canvasGroup_, dateTimeGroup_, convertGroup_, watermarkGroup_}) {
        // Signals stay blocked for each setChecked, and nothing is emitted afterwards.
        const QSignalBlocker block(group);
        group->setChecked(false);
    }
}

}  // namespace tolvane::gui
