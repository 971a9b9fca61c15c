/*
 * Builds the canvas step's controls and converts their values to and from OperationPreferences and
 * into CanvasParams. The mode choice enables only the fields that mode reads: width and height for
 * "size", the ratio for "ratio"; colour and anchor are always enabled. Every edit raises
 * parametersChanged, but loadPreferences blocks the page's own signals, so restoring raises none.
 */
#include "gui/advanced/CanvasPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

#include "gui/advanced/GeometryFields.h"
#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace {

namespace ops = imaging::ops;
namespace parameters = settings::parameters;

// Names stored in the settings for the two modes; the list shows its own captions for them.
const QString kSize = QStringLiteral("size");
const QString kRatio = QStringLiteral("ratio");

// "RRGGBB" as the settings file and the command line write it; no colour for other text.
QColor ColourOf(const QString& text) {
    // Exactly six hex digits, with nothing before or after once trimmed.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QString digits = text.trimmed();
    // Fewer than six digits, which the field's validator allows while typing, gives an invalid
    // QColor.
    if (!hex.match(digits).hasMatch()) return QColor();
    // " ff8000 " trims to "ff8000", which parses to 0xFF8000; fromRgb ignores the top byte and
    // gives an opaque colour.
    return QColor::fromRgb(digits.toUInt(nullptr, 16));
}

}  // namespace

CanvasPage::CanvasPage(QWidget* parent) : OperationPage(parent) {
    setObjectName(QStringLiteral("panCanvas"));
    mode_ = MakeChoiceList(this, parameters::kCanvasMode,
                           {{QStringLiteral("At least a size"), kSize}, {QStringLiteral("Aspect ratio"), kRatio}});
    width_ = MakeSpinBox(this, parameters::kCanvasWidth);
    height_ = MakeSpinBox(this, parameters::kCanvasHeight);
    ratio_ = MakeRatioField(this, parameters::kCanvasRatio);
    colour_ = new QLineEdit(parameters::kCanvasColor.defaultValue(), this);
    colour_->setObjectName(QLatin1String(parameters::kCanvasColor.field));
    // Up to six hex digits are accepted, so partial entries are allowed while the user types.
    colour_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), colour_));
    colour_->setToolTip(QStringLiteral("Red, green and blue in hexadecimal: FFFFFF is white, 000000 black"));
    // Wide enough for seven 'D's plus 16 pixels, so a six-digit entry fits with room to spare.
    colour_->setMaximumWidth(colour_->fontMetrics().horizontalAdvance(QStringLiteral("DDDDDDD")) + 16);
    anchor_ = MakePlacementList(this, parameters::kCanvasAnchor);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(MakeCaption(this, QStringLiteral("Mode:"), mode_), 0, 0);
    grid->addWidget(mode_, 0, 1, 1, 3);
    grid->addWidget(MakeCaption(this, QStringLiteral("Width:"), width_), 1, 0);
    grid->addWidget(width_, 1, 1);
    grid->addWidget(MakeCaption(this, QStringLiteral("Height:"), height_), 1, 2);
    grid->addWidget(height_, 1, 3);
    grid->addWidget(MakeCaption(this, QStringLiteral("Ratio:"), ratio_), 2, 0);
    grid->addWidget(ratio_, 2, 1);
    grid->addWidget(MakeCaption(this, QStringLiteral("Colour:"), colour_), 2, 2);
    grid->addWidget(colour_, 2, 3);
    grid->addWidget(MakeCaption(this, QStringLiteral("Anchor:"), anchor_), 3, 0);
    grid->addWidget(anchor_, 3, 1, 1, 2);
    grid->setColumnStretch(4, 1);
    // Called once here so the fields match the first mode before any signal is connected.
    enableModeFields();

    connect(mode_, &QComboBox::currentIndexChanged, this, &CanvasPage::enableModeFields);
    // Restoring blocks the page's signals, so only a user's change reaches the preview.
    connect(mode_, &QComboBox::currentIndexChanged, this, &OperationPage::parametersChanged);
    connect(anchor_, &QComboBox::currentIndexChanged, this, &OperationPage::parametersChanged);
    connect(ratio_, &QLineEdit::textChanged, this, &OperationPage::parametersChanged);
    connect(colour_, &QLineEdit::textChanged, this, &OperationPage::parametersChanged);
    for (QSpinBox* box : {width_, height_})
        connect(box, &QSpinBox::valueChanged, this, &OperationPage::parametersChanged);
}

void CanvasPage::enableModeFields() {
    const bool bySize = ChosenName(mode_) == kSize;
    width_->setEnabled(bySize);
    height_->setEnabled(bySize);
    ratio_->setEnabled(!bySize);
}

void CanvasPage::loadPreferences(const settings::OperationPreferences& p) {
    // This blocks only signals that the page itself emits: mode_ still calls enableModeFields,
    // which runs again below anyway.
    const QSignalBlocker block(this);
    ChooseByName(mode_, p.canvasMode, parameters::kCanvasMode);
    width_->setValue(p.canvasWidth);
    height_->setValue(p.canvasHeight);
    ratio_->setText(p.canvasRatio);
    colour_->setText(p.canvasColor);
    ChooseByName(anchor_, p.canvasAnchor, parameters::kCanvasAnchor);
    enableModeFields();
}

void CanvasPage::storePreferences(settings::OperationPreferences& p) const {
    p.canvasMode = ChosenName(mode_);
    p.canvasWidth = width_->value();
    p.canvasHeight = height_->value();
    p.canvasRatio = ratio_->text();
    p.canvasColor = colour_->text();
    p.canvasAnchor = ChosenName(anchor_);
}

ops::CanvasParams CanvasPage::params() const {
    ops::CanvasParams params;
    // Any name other than "size" gives Ratio.
    params.mode = ChosenName(mode_) == kSize ? ops::CanvasMode::Size : ops::CanvasMode::Ratio;
    params.width = width_->value();
    params.height = height_->value();
    params.ratio = TypedRatio(ratio_);
    params.colour = ColourOf(colour_->text());
    params.anchor = ChosenAnchor(anchor_);
    return params;
}

}  // namespace tolvane::gui
