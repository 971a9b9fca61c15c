/*
 * Edits the parameters of the watermark run: the watermark file, a weight set by a slider mirrored
 * in a spin box, centred or custom placement with offsets, an anchor with a margin, a scale, and
 * tiling with a gap. Every user edit emits parametersChanged and asks for a preview redraw, which
 * happens only while the preview box is ticked. loadPreferences and storePreferences map the
 * controls to and from OperationPreferences, with signals blocked while loading. watermark() packs
 * the controls into a batch::SingleWatermark, and refreshPreview turns that into a RunPlan through
 * UseSingleWatermark and applies its setup and work to the first task file.
 */
#include "gui/single/WatermarkPage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/common/AnchorFields.h"
#include "gui/common/Controls.h"
#include "gui/common/DialogService.h"
#include "gui/common/PictureFilter.h"
#include "gui/common/PreviewGroup.h"

namespace tolvane::gui {

// With PagePreview::Own a preview group is built; with any other value `preview_` stays null and
// refreshPreview does nothing.
WatermarkPage::WatermarkPage(QWidget* parent, PagePreview preview) : OperationPage(parent) {
    setObjectName(QStringLiteral("panWatermark"));

    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("edtMarkBmp"));
    auto* browse =
        MakeSmallButton(this, "btnMarkBmp", QStringLiteral("..."), QStringLiteral("Browse for the watermark file"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(MakeCaption(this, QStringLiteral("Watermark File:"), file_));
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);

    // The slider's range and start value come from kWatermarkWeight, the same parameter that
    // builds the spin box beside it.
    weight_ = new QSlider(Qt::Horizontal, this);
    weight_->setObjectName(QStringLiteral("tkbWaterMark"));
    weight_->setTickInterval(10);
    weight_->setTickPosition(QSlider::TicksBelow);
    weight_->setRange(settings::parameters::kWatermarkWeight.minimum, settings::parameters::kWatermarkWeight.maximum);
    weight_->setValue(settings::parameters::kWatermarkWeight.defaultInteger());
    weightNumber_ = MakeSpinBox(this, settings::parameters::kWatermarkWeight);
    weightNumber_->setAccessibleName(QStringLiteral("Transparency value"));
    auto* weightGrid = new QGridLayout;
    weightGrid->addWidget(MakeCaption(this, QStringLiteral("Transparency:"), weight_), 0, 0);
    weightGrid->addWidget(weight_, 0, 1, 1, 2);
    weightGrid->addWidget(weightNumber_, 0, 3);
    weightGrid->addWidget(new QLabel(QStringLiteral("Min 0"), this), 1, 1, Qt::AlignLeft);
    weightGrid->addWidget(new QLabel(QStringLiteral("Max 255"), this), 1, 2, Qt::AlignRight);
    weightGrid->setColumnStretch(1, 1);
    weightGrid->setColumnStretch(2, 1);

    auto* position = new QGroupBox(QStringLiteral("Position"), this);
    center_ = MakeRadio(position, "rdbImageCenter", QStringLiteral("Image Center"));
    custom_ = MakeRadio(position, "rdbCustomPosition", QStringLiteral("Custom Position"));
    // Centre is the starting placement until preferences are loaded.
    center_->setChecked(true);
    offsetX_ = MakeSpinBox(position, settings::parameters::kWatermarkX);
    offsetY_ = MakeSpinBox(position, settings::parameters::kWatermarkY);
    auto* positionGrid = new QGridLayout(position);
    positionGrid->setContentsMargins(8, 4, 8, 6);
    positionGrid->addWidget(center_, 0, 0, 1, 2);
    positionGrid->addWidget(custom_, 0, 2, 1, 3);
    positionGrid->addWidget(MakeCaption(position, QStringLiteral("Top (X):"), offsetX_), 1, 0);
    positionGrid->addWidget(offsetX_, 1, 1);
    positionGrid->addWidget(MakeCaption(position, QStringLiteral("Left (Y):"), offsetY_), 1, 2);
    positionGrid->addWidget(offsetY_, 1, 3);
    positionGrid->setColumnStretch(4, 1);
    // Anchored, it lands in the same relative place on every picture; custom keeps the choice above.
    namespace parameters = settings::parameters;
    // Placed on grid row 2 across all five columns, below the offsets.
    anchor_ = new AnchorFields(position, parameters::kWatermarkAnchor, parameters::kWatermarkMargin,
                               QStringLiteral("Watermar&k anchor:"), QStringLiteral("Watermark margin:"));
    positionGrid->addWidget(anchor_, 2, 0, 1, 5);
    scale_ = MakeSpinBox(position, parameters::kWatermarkScale);
    tile_ = new QCheckBox(QStringLiteral("Tile b&y tile"), position);
    tile_->setObjectName(QLatin1String(parameters::kWatermarkTile.field));
    spacing_ = MakeSpinBox(position, parameters::kWatermarkSpacing);
    // The scale and the tiling on two rows: one would make the page the widest of the
    // advanced window's groups.
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(MakeCaption(position, QStringLiteral("Scale (% of width):"), scale_));
    sizeRow->addWidget(scale_);
    sizeRow->addStretch(1);
    positionGrid->addLayout(sizeRow, 3, 0, 1, 5);
    auto* tileRow = new QHBoxLayout;
    tileRow->addWidget(tile_);
    tileRow->addWidget(MakeCaption(position, QStringLiteral("Gap at &joins:"), spacing_));
    tileRow->addWidget(spacing_);
    tileRow->addStretch(1);
    positionGrid->addLayout(tileRow, 4, 0, 1, 5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addLayout(fileRow);
    layout->addLayout(weightGrid);
    layout->addWidget(position);
    // Stretch 1 gives the preview all the spare height, and it keeps at least 200 pixels.
    if (preview == PagePreview::Own) {
        preview_ = new PreviewGroup({"ImageEnPreview", "chkPreview", "btnZoomIn", "btnZoomOut"}, this);
        preview_->setMinimumHeight(200);
        layout->addWidget(preview_, 1);
        // Ticking the box draws at once, without waiting for the next edit.
        connect(preview_, &PreviewGroup::tickedOn, this, [this] { refreshPreview(true); });
    }

    connect(browse, &QToolButton::clicked, this, &WatermarkPage::browse);
    // The slider and the number follow each other without echoing back.
    connect(weight_, &QSlider::valueChanged, this, [this](int value) {
        // The blocker keeps the spin box from sending the value back to the slider, so edited runs
        // once per change, whichever control moved.
        const QSignalBlocker block(weightNumber_);
        weightNumber_->setValue(value);
        edited();
    });
    // A spin box change reaches edited only through the slider's handler; QSlider::setValue emits
    // nothing when the value is unchanged.
    connect(weightNumber_, &QSpinBox::valueChanged, weight_, &QSlider::setValue);
    for (QSpinBox* offset : {offsetX_, offsetY_})
        connect(offset, &QSpinBox::valueChanged, this, [this] {
            // Editing either offset switches to Custom placement, because offsets only apply
            // there.
            custom_->setChecked(true);
            edited();
        });
    for (QRadioButton* placement : {center_, custom_})
        connect(placement, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button that turns on reports, so switching between the two buttons gives
            // one edit, not two.
            if (on) edited();
        });
    connect(file_, &QLineEdit::textChanged, this, &WatermarkPage::edited);
    connect(anchor_, &AnchorFields::changed, this, &WatermarkPage::edited);
    for (QSpinBox* field : {scale_, spacing_}) connect(field, &QSpinBox::valueChanged, this, &WatermarkPage::edited);
    connect(tile_, &QCheckBox::toggled, this, &WatermarkPage::edited);
}

// The signal is emitted before the redraw; refreshPreview itself checks the tick.
void WatermarkPage::edited() {
    emit parametersChanged();
    refreshPreview();
}

void WatermarkPage::loadPreferences(const settings::OperationPreferences& preferences) {
    // Blocked so that loading neither emits parametersChanged nor redraws, and so that setting the
    // offsets does not force Custom placement.
    const QSignalBlocker blockWeight(weight_), blockNumber(weightNumber_), blockCenter(center_), blockCustom(custom_),
        blockX(offsetX_), blockY(offsetY_);
    weight_->setValue(preferences.watermarkTransparency);
    offsetX_->setValue(preferences.watermarkX);
    offsetY_->setValue(preferences.watermarkY);
    // Copied by hand because the blocked slider no longer updates the spin box; it takes the
    // slider's value after the slider has clamped it to its range.
    weightNumber_->setValue(weight_->value());
    (preferences.watermarkCenter ? center_ : custom_)->setChecked(true);
    // A second group of blockers, for the anchor, scale and tiling controls.
    const QSignalBlocker blockAnchor(anchor_), blockScale(scale_), blockTile(tile_), blockSpacing(spacing_);
    anchor_->load(preferences.watermarkAnchor, preferences.watermarkMargin);
    scale_->setValue(preferences.watermarkScale);
    tile_->setChecked(preferences.watermarkTile);
    spacing_->setValue(preferences.watermarkSpacing);
}

void WatermarkPage::storePreferences(settings::OperationPreferences& preferences) const {
    preferences.watermarkTransparency = weight_->value();
    preferences.watermarkCenter = center_->isChecked();
    preferences.watermarkX = offsetX_->value();
    preferences.watermarkY = offsetY_->value();
    // The anchor is stored as its name and the margin as text, the forms that AnchorFields::load
    // takes back.
    preferences.watermarkAnchor = anchor_->anchorName();
    preferences.watermarkMargin = anchor_->marginText();
    preferences.watermarkScale = scale_->value();
    preferences.watermarkTile = tile_->isChecked();
    preferences.watermarkSpacing = spacing_->value();
}

QString WatermarkPage::watermarkFile() const { return file_->text(); }

void WatermarkPage::setWatermarkFile(const QString& file) {
    // Blocked so that setting the file from the settings neither emits parametersChanged nor
    // redraws.
    const QSignalBlocker block(file_);
    file_->setText(file);
}

batch::SingleWatermark WatermarkPage::watermark() const {
    batch::SingleWatermark watermark;
    watermark.file = file_->text();
    // Custom placement is what makes the run use x and y.
    watermark.params.placement =
        center_->isChecked() ? imaging::ops::WatermarkPlacement::Center : imaging::ops::WatermarkPlacement::Custom;
    watermark.params.x = offsetX_->value();
    watermark.params.y = offsetY_->value();
    watermark.params.weight = weight_->value();
    watermark.params.anchor = anchor_->anchor();
    watermark.params.margin = anchor_->margin();
    watermark.params.scalePercent = scale_->value();
    watermark.params.tiled = tile_->isChecked();
    watermark.params.spacing = spacing_->value();
    return watermark;
}

void WatermarkPage::refreshPreview(bool force) {
    // Without a preview group nothing is drawn; unless forced, an unticked box also skips the
    // redraw.
    if (!preview_ || (!force && !preview_->isTicked())) return;
    const QString file = firstFile_ ? firstFile_() : QString();
    const batch::SingleWatermark mark = watermark();
    // Needs a first task file and a watermark path that is an existing file; a folder or a missing
    // path leaves the last picture in place.
    if (file.isEmpty() || mark.file.isEmpty() || !QFileInfo(mark.file).isFile()) return;
    // The run's own work: the same decoding of the watermark and the same blend.
    batch::RunPlan plan;
    // The preview uses the same plan setup as the run itself.
    batch::UseSingleWatermark(plan, mark);
    // The lambda holds copies of setUp and work, so it stays usable after the local plan goes;
    // setUp runs before work on each render.
    preview_->render(file, [setUp = plan.setUp, work = plan.work](QImage& image) {
        setUp();
        work(image);
    });
}

void WatermarkPage::browse() {
    const QString chosen = Dialogs().openFile(window(), QStringLiteral("Watermark File"), PictureFilters());
    // A cancelled dialog returns an empty string and leaves the field unchanged; a chosen file
    // sets the text, whose textChanged signal reaches edited.
    if (!chosen.isEmpty()) file_->setText(chosen);
}

}  // namespace tolvane::gui
