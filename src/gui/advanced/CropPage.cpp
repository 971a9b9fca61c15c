/*
 * Builds the crop step's controls and converts them to and from OperationPreferences and into
 * CropParams. There are four modes: a rectangle from x, y, width and height; a fixed size placed
 * by the anchor; an aspect ratio placed by the anchor; and trimming a border within a colour
 * tolerance. The mode choice enables only the fields that mode reads, while params() and
 * storePreferences copy every field whatever the mode. Every edit raises parametersChanged, but
 * loadPreferences blocks the page's signals, so restoring raises none.
 */
#include "gui/advanced/CropPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "gui/advanced/GeometryFields.h"
#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace {

namespace ops = imaging::ops;
namespace parameters = settings::parameters;

// Names stored in the settings for the four modes, compared by enableModeFields and params.
const QString kRect = QStringLiteral("rect");
const QString kRatio = QStringLiteral("ratio");
const QString kSize = QStringLiteral("size");
const QString kTrim = QStringLiteral("trim");

}  // namespace

CropPage::CropPage(QWidget* parent) : OperationPage(parent) {
    setObjectName(QStringLiteral("panCrop"));
    mode_ = MakeChoiceList(this, parameters::kCropMode,
                           {{QStringLiteral("Rectangle"), kRect},
                            {QStringLiteral("Aspect ratio"), kRatio},
                            {QStringLiteral("Size"), kSize},
                            {QStringLiteral("Trim the border"), kTrim}});
    x_ = MakeSpinBox(this, parameters::kCropX);
    y_ = MakeSpinBox(this, parameters::kCropY);
    width_ = MakeSpinBox(this, parameters::kCropWidth);
    height_ = MakeSpinBox(this, parameters::kCropHeight);
    ratio_ = MakeRatioField(this, parameters::kCropRatio);
    anchor_ = MakePlacementList(this, parameters::kCropAnchor);
    tolerance_ = MakeSpinBox(this, parameters::kCropTolerance);
    tolerance_->setToolTip(
        QStringLiteral("How far (0 to 255 per channel) a border's colour may stray from the "
                       "top-left corner's"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(MakeCaption(this, QStringLiteral("Mode:"), mode_), 0, 0);
    grid->addWidget(mode_, 0, 1, 1, 3);
    grid->addWidget(MakeCaption(this, QStringLiteral("X:"), x_), 1, 0);
    grid->addWidget(x_, 1, 1);
    grid->addWidget(MakeCaption(this, QStringLiteral("Y:"), y_), 1, 2);
    grid->addWidget(y_, 1, 3);
    grid->addWidget(MakeCaption(this, QStringLiteral("Width:"), width_), 2, 0);
    grid->addWidget(width_, 2, 1);
    grid->addWidget(MakeCaption(this, QStringLiteral("Height:"), height_), 2, 2);
    grid->addWidget(height_, 2, 3);
    // The anchor and the tolerance have rows of their own, so the group stays as narrow as
    // the turn's beside it.
    grid->addWidget(MakeCaption(this, QStringLiteral("Ratio:"), ratio_), 3, 0);
    grid->addWidget(ratio_, 3, 1);
    grid->addWidget(MakeCaption(this, QStringLiteral("Anchor:"), anchor_), 4, 0);
    grid->addWidget(anchor_, 4, 1, 1, 2);
    grid->addWidget(MakeCaption(this, QStringLiteral("Tolerance:"), tolerance_), 5, 0);
    grid->addWidget(tolerance_, 5, 1);
    // The empty fifth column takes all spare width, so the fields keep their natural size at the
    // left.
    grid->setColumnStretch(4, 1);
    enableModeFields();

    connect(mode_, &QComboBox::currentIndexChanged, this, &CropPage::enableModeFields);
    // Restoring blocks the page's signals, so only a user's change reaches the preview.
    connect(mode_, &QComboBox::currentIndexChanged, this, &OperationPage::parametersChanged);
    connect(anchor_, &QComboBox::currentIndexChanged, this, &OperationPage::parametersChanged);
    connect(ratio_, &QLineEdit::textChanged, this, &OperationPage::parametersChanged);
    for (QSpinBox* box : {x_, y_, width_, height_, tolerance_})
        connect(box, &QSpinBox::valueChanged, this, &OperationPage::parametersChanged);
}

void CropPage::enableModeFields() {
    // Rectangle uses x, y, width and height; size uses width, height and anchor; ratio uses ratio
    // and anchor; trim uses only the tolerance.
    const QString mode = ChosenName(mode_);
    x_->setEnabled(mode == kRect);
    y_->setEnabled(mode == kRect);
    width_->setEnabled(mode == kRect || mode == kSize);
    height_->setEnabled(mode == kRect || mode == kSize);
    ratio_->setEnabled(mode == kRatio);
    anchor_->setEnabled(mode == kRatio || mode == kSize);
    tolerance_->setEnabled(mode == kTrim);
}

void CropPage::loadPreferences(const settings::OperationPreferences& p) {
    // Only the page's own signals are blocked; mode_ still calls enableModeFields, which also runs
    // at the end.
    const QSignalBlocker block(this);
    ChooseByName(mode_, p.cropMode, parameters::kCropMode);
    x_->setValue(p.cropX);
    y_->setValue(p.cropY);
    width_->setValue(p.cropWidth);
    height_->setValue(p.cropHeight);
    ratio_->setText(p.cropRatio);
    ChooseByName(anchor_, p.cropAnchor, parameters::kCropAnchor);
    tolerance_->setValue(p.cropTolerance);
    enableModeFields();
}

void CropPage::storePreferences(settings::OperationPreferences& p) const {
    p.cropMode = ChosenName(mode_);
    p.cropX = x_->value();
    p.cropY = y_->value();
    p.cropWidth = width_->value();
    p.cropHeight = height_->value();
    p.cropRatio = ratio_->text();
    p.cropAnchor = ChosenName(anchor_);
    p.cropTolerance = tolerance_->value();
}

ops::CropParams CropPage::params() const {
    ops::CropParams params;
    const QString mode = ChosenName(mode_);
    // Any name other than the three tested gives Ratio, so an unknown stored name still gives a
    // valid mode.
    params.mode = mode == kRect   ? ops::CropMode::Rectangle
                  : mode == kSize ? ops::CropMode::Size
                  : mode == kTrim ? ops::CropMode::Trim
                                  : ops::CropMode::Ratio;
    // Disabled fields are copied too, holding whatever value they last had.
    params.x = x_->value();
    params.y = y_->value();
    params.width = width_->value();
    params.height = height_->value();
    params.ratio = TypedRatio(ratio_);
    params.anchor = ChosenAnchor(anchor_);
    params.tolerance = tolerance_->value();
    return params;
}

}  // namespace tolvane::gui
