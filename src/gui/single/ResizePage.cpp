#include "gui/single/ResizePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/imaging/ops/ResampleFilterNames.h"
#include "core/imaging/ops/ResizeBox.h"
#include "gui/common/AccessibleWidgets.h"
#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace {

namespace ops = imaging::ops;
namespace parameters = settings::parameters;

// Gives a label the object name passed in.
QLabel* Named(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

// Builds the resize page with three radio modes: width and height, percentage and box. A user's
// edit of a field checks its mode and emits parametersChanged. loadPreferences blocks the value
// signals of the fields and the box mode list, and it sets the radios with setChecked, which emits
// no clicked signal, so restoring selects no mode and asks for no redraw. shrinkChosen_ is shared
// across the members: the box handler, loadPreferences, storePreferences and params all read it to
// tell whether never enlarging was decided or still follows the mode.
ResizePage::ResizePage(QWidget* parent) : OperationPage(parent) {
    setObjectName(QStringLiteral("panResize"));
    byWidthHeight_ = MakeRadio(this, "rdbWidthHeight", QStringLiteral("Resize by Width and Height"));
    byPercentage_ = MakeRadio(this, "rdbPercentage", QStringLiteral("Resize by percentage:"));
    byWidthHeight_->setChecked(true);
    width_ = MakeSpinBox(this, parameters::kResizeWidth);
    height_ = MakeSpinBox(this, parameters::kResizeHeight);
    percentage_ = MakeSpinBox(this, parameters::kResizePercentage);
    percentage_->setAccessibleName(QStringLiteral("Percentage"));
    preserveRatio_ = new QCheckBox(QStringLiteral("Preserve aspect ratio"), this);
    preserveRatio_->setObjectName(QStringLiteral("chkPreserveRatio"));

    auto* widthLabel = Named(this, "labWidth", QStringLiteral("Width:"));
    widthLabel->setBuddy(width_);
    width_->setAccessibleName(QStringLiteral("Width"));
    heightLabel_ = Named(this, "labHeight", QStringLiteral("Height:"));
    heightLabel_->setBuddy(height_);
    height_->setAccessibleName(QStringLiteral("Height"));
    auto* widthPixels = Named(this, "labPixel1", QStringLiteral("Pixels"));
    heightPixels_ = Named(this, "labPixel2", QStringLiteral("Pixels"));
    ratioNote_ = Named(this, "labPreserveRatio", QStringLiteral("Height will be calculated by Width"));
    ratioNote_->hide();
    auto* bracket = new DecorationLabel(QStringLiteral("]-"), this);
    QFont big = bracket->font();
    // Doubles the bracket's point size so that it reaches across the width and height rows it
    // spans.
    big.setPointSize(big.pointSize() * 2);
    bracket->setFont(big);
    auto* percent = Named(this, "labPercentage", QStringLiteral("%"));
    percent->setBuddy(percentage_);
    filter_ = new QComboBox(this);
    filter_->setObjectName(QLatin1String(parameters::kResizeFilter.field));
    for (const ops::ResampleFilterName& choice : ops::ResampleFilterNames())
        filter_->addItem(QLatin1String(choice.caption), QLatin1String(choice.name));
    filter_->setToolTip(QStringLiteral("Nearest keeps hard pixel edges; Smooth filters, for photos"));
    auto* filterLabel = MakeCaption(this, QStringLiteral("&Filter:"), filter_);
    filterLabel->setObjectName(QStringLiteral("labFilter"));

    byBox_ = MakeRadio(this, "rdbBoxMode", QStringLiteral("Resi&ze in a box:"));
    boxMode_ = new QComboBox(this);
    boxMode_->setObjectName(QLatin1String(parameters::kResizeBoxMode.field));
    boxMode_->setAccessibleName(QStringLiteral("Box mode"));
    const QString boxCaptions[] = {QStringLiteral("Fit within width x height"), QStringLiteral("Long side"),
                                   QStringLiteral("Short side"), QStringLiteral("Fill width x height, cut the rest")};
    // Captions pair with kBoxModeNames by position, so both lists must stay in the same order;
    // each item's data is the mode name that storePreferences and params read back.
    int caption = 0;
    for (const ops::BoxModeName& mode : ops::kBoxModeNames)
        boxMode_->addItem(boxCaptions[caption++], QLatin1String(mode.name));
    side_ = MakeSpinBox(this, parameters::kResizeSide);
    auto* sideLabel = MakeCaption(this, QStringLiteral("Side in pi&xels:"), side_);
    sideLabel->setObjectName(QStringLiteral("labSide"));
    shrinkOnly_ = new QCheckBox(QStringLiteral("Never enlar&ge"), this);
    shrinkOnly_->setObjectName(QLatin1String(parameters::kResizeShrinkOnly.field));
    // clicked comes only from the user, not from setChecked, so this records a real choice.
    connect(shrinkOnly_, &QCheckBox::clicked, this, [this] { shrinkChosen_ = true; });
    // toggled also fires on setChecked, so until a choice is made the box follows the mode: it is
    // ticked when box mode turns on and cleared when it turns off.
    connect(byBox_, &QRadioButton::toggled, shrinkOnly_, [this](bool on) {
        if (!shrinkChosen_) shrinkOnly_->setChecked(on);
    });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setColumnMinimumWidth(0, 16);
    grid->addWidget(byWidthHeight_, 0, 0, 1, 5);
    grid->addWidget(widthLabel, 1, 1);
    grid->addWidget(width_, 1, 2);
    grid->addWidget(widthPixels, 1, 3);
    grid->addWidget(heightLabel_, 2, 1);
    grid->addWidget(height_, 2, 2);
    grid->addWidget(heightPixels_, 2, 3);
    // The note shares row 2 with the height widgets; showHeightRow keeps only one of the two
    // visible.
    grid->addWidget(ratioNote_, 2, 1, 1, 4);
    grid->addWidget(bracket, 1, 4, 2, 1);
    grid->addWidget(preserveRatio_, 3, 1, 1, 4);
    grid->addWidget(byPercentage_, 4, 0, 1, 2);
    grid->addWidget(percentage_, 4, 2);
    grid->addWidget(percent, 4, 3);
    grid->addWidget(byBox_, 5, 0, 1, 2);
    grid->addWidget(boxMode_, 5, 2, 1, 3);
    grid->addWidget(sideLabel, 6, 1);
    grid->addWidget(side_, 6, 2);
    grid->addWidget(shrinkOnly_, 7, 1, 1, 4);
    grid->addWidget(filterLabel, 8, 0, 1, 2);
    grid->addWidget(filter_, 8, 2, 1, 2);
    grid->setColumnStretch(5, 1);

    // A user's edit picks the mode it belongs to.
    connect(width_, &QSpinBox::valueChanged, byWidthHeight_, [this] { byWidthHeight_->setChecked(true); });
    connect(height_, &QSpinBox::valueChanged, byWidthHeight_, [this] { byWidthHeight_->setChecked(true); });
    connect(percentage_, &QSpinBox::valueChanged, byPercentage_, [this] { byPercentage_->setChecked(true); });
    connect(preserveRatio_, &QCheckBox::clicked, this, [this] {
        byWidthHeight_->setChecked(true);
        // Both the ratio box and the layout change here, so the height row is updated at once.
        showHeightRow();
    });
    connect(side_, &QSpinBox::valueChanged, byBox_, [this] { byBox_->setChecked(true); });
    connect(boxMode_, &QComboBox::activated, byBox_, [this] { byBox_->setChecked(true); });
    // activated fires only for a user's pick, never for setCurrentIndex.
    connect(boxMode_, &QComboBox::activated, this, &OperationPage::parametersChanged);
    for (QSpinBox* field : {width_, height_, percentage_, side_})
        connect(field, &QSpinBox::valueChanged, this, &OperationPage::parametersChanged);
    connect(filter_, &QComboBox::activated, this, &OperationPage::parametersChanged);
    // clicked is used, not toggled, so a radio or box that changes in code emits nothing.
    for (QAbstractButton* choice :
         {static_cast<QAbstractButton*>(byWidthHeight_), static_cast<QAbstractButton*>(byPercentage_),
          static_cast<QAbstractButton*>(preserveRatio_), static_cast<QAbstractButton*>(byBox_),
          static_cast<QAbstractButton*>(shrinkOnly_)})
        connect(choice, &QAbstractButton::clicked, this, &OperationPage::parametersChanged);
}

void ResizePage::showHeightRow() {
    const bool kept = preserveRatio_->isChecked();
    ratioNote_->setVisible(kept);
    heightLabel_->setVisible(!kept);
    height_->setVisible(!kept);
    heightPixels_->setVisible(!kept);
}

void ResizePage::loadPreferences(const settings::OperationPreferences& preferences) {
    // Without these blockers, setting a field would check its mode radio through the handlers
    // above and emit parametersChanged.
    const QSignalBlocker blockWidth(width_), blockHeight(height_), blockPercentage(percentage_), blockSide(side_),
        blockBoxMode(boxMode_);
    // Blank or non-numeric text reads as 0, and the spin box then keeps it within its own range.
    width_->setValue(preferences.resizeWidth.trimmed().toInt());
    height_->setValue(preferences.resizeHeight.trimmed().toInt());
    percentage_->setValue(preferences.resizePercentage.trimmed().toInt());
    preserveRatio_->setChecked(preferences.resizePreserveRatio);
    (preferences.resizeByWidthAndHeight ? byWidthHeight_ : byPercentage_)->setChecked(true);
    // A box mode, when one is stored, stands before the older width-and-height choice.
    const std::optional<ops::ResizeMode> box = ops::BoxModeFromName(preferences.resizeBoxMode);
    if (box) {
        // Restoring a box mode overrides the width-and-height or percentage radio checked just
        // above.
        byBox_->setChecked(true);
        boxMode_->setCurrentIndex(boxMode_->findData(ops::NameOf(*box)));
    }
    side_->setValue(preferences.resizeSide.trimmed().toInt());
    // Unset: the mode's own default, on for the box modes and off for the others.
    const QString shrink = preferences.resizeShrinkOnly.trimmed();
    shrinkChosen_ = !shrink.isEmpty();
    // This runs after byBox_ is set, so it replaces whatever the toggled handler did. For example,
    // an empty value with a stored box mode ticks the box, while "0" clears it and counts as a
    // choice.
    shrinkOnly_->setChecked(shrinkChosen_ ? shrink == QLatin1String("1") : box.has_value());
    // An unknown name gives the first, Nearest.
    const ops::ResampleFilter filter =
        ops::ResampleFilterFromName(preferences.resizeFilter).value_or(ops::ResampleFilterNames().front().filter);
    filter_->setCurrentIndex(filter_->findData(ops::NameOf(filter)));
    // setChecked on the ratio box emits no clicked signal, so the height row has to be updated
    // here.
    showHeightRow();
}

void ResizePage::storePreferences(settings::OperationPreferences& preferences) const {
    preferences.resizeWidth = QString::number(width_->value());
    preferences.resizeHeight = QString::number(height_->value());
    preferences.resizePreserveRatio = preserveRatio_->isChecked();
    preferences.resizePercentage = QString::number(percentage_->value());
    preferences.resizeByWidthAndHeight = byWidthHeight_->isChecked();
    // Outside box mode an empty name is stored, and it is the box name, when present, that decides
    // the mode on loading.
    preferences.resizeBoxMode = byBox_->isChecked() ? boxMode_->currentData().toString() : QString();
    preferences.resizeSide = QString::number(side_->value());
    // There are three states: empty while never enlarging still follows the mode, otherwise "1" or
    // "0", which are the values loadPreferences reads.
    preferences.resizeShrinkOnly = !shrinkChosen_             ? QString()
                                   : shrinkOnly_->isChecked() ? QStringLiteral("1")
                                                              : QStringLiteral("0");
    preferences.resizeFilter = filter_->currentData().toString();
}

imaging::ops::ResizeParams ResizePage::params() const {
    imaging::ops::ResizeParams params;
    // With box mode on, this gives Percentage, but the box mode then replaces it below.
    params.mode =
        byWidthHeight_->isChecked() ? imaging::ops::ResizeMode::WidthHeight : imaging::ops::ResizeMode::Percentage;
    params.width = width_->value();
    params.height = height_->value();
    params.preserveRatio = preserveRatio_->isChecked();
    params.percentage = percentage_->value();
    // A name that does not parse leaves the filter at the ResizeParams default.
    params.filter = ops::ResampleFilterFromName(filter_->currentData().toString()).value_or(params.filter);
    if (byBox_->isChecked())
        params.mode = ops::BoxModeFromName(boxMode_->currentData().toString()).value_or(ops::ResizeMode::Fit);
    params.side = side_->value();
    // When no choice has been made, shrinkOnly stays as ResizeParams sets it.
    if (shrinkChosen_) params.shrinkOnly = shrinkOnly_->isChecked();
    return params;
}

}  // namespace tolvane::gui
