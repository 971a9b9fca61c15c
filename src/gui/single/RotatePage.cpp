/*
 * Builds the rotate page: a rotate-or-mirror choice, each with its own pair of directions, and an
 * angle field that holds whole or fractional degrees, as the constructor is told. A click on a
 * direction or an edit of the angle checks the choice it belongs to. loadPreferences restores
 * every setting without running those handlers, and step turns the page into either a mirror
 * direction or rotate parameters.
 */
#include "gui/single/RotatePage.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "core/batch/ImageSteps.h"
#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace {

// The three pairs share one parent, so without these groups, auto-exclusivity would let only one
// of all six radios be checked. A group makes each pair exclusive on its own, and the group is
// owned by its parent, so the returned pointer can go unused.
QButtonGroup* Group(QObject* parent, QRadioButton* first, QRadioButton* second) {
    auto* group = new QButtonGroup(parent);
    group->addButton(first);
    group->addButton(second);
    return group;
}

}  // namespace

RotatePage::RotatePage(QWidget* parent, AngleField field) : OperationPage(parent) {
    setObjectName(QStringLiteral("panRotate"));
    rotate_ = MakeRadio(this, "rdbCir", QStringLiteral("Rotate"));
    mirror_ = MakeRadio(this, "rdbMirror", QStringLiteral("Mirror"));
    clockwise_ = MakeRadio(this, "rdbClock", QStringLiteral("Clockwise"));
    anticlockwise_ = MakeRadio(this, "rdbAnticlock", QStringLiteral("Anti-clockwise"));
    // Only one of the two angle members is made, and angleField points at it for the caption and
    // the layout.
    QAbstractSpinBox* angleField = nullptr;
    if (field == AngleField::Whole)
        angleField = wholeAngle_ = MakeSpinBox(this, settings::parameters::kRotateAngle);
    else
        angleField = fractionalAngle_ = MakeFractionalSpinBox(this, settings::parameters::kRotateAngle);
    horizontal_ = MakeRadio(this, "rdbMirrorH", QStringLiteral("Horizontal Mirror"));
    vertical_ = MakeRadio(this, "rdbMirrorV", QStringLiteral("Vertical Mirror"));
    Group(this, rotate_, mirror_);
    Group(this, clockwise_, anticlockwise_);
    Group(this, horizontal_, vertical_);
    rotate_->setChecked(true);
    clockwise_->setChecked(true);
    horizontal_->setChecked(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setColumnMinimumWidth(0, 16);
    grid->addWidget(rotate_, 0, 0, 1, 4);
    grid->addWidget(clockwise_, 1, 1);
    grid->addWidget(anticlockwise_, 1, 2, 1, 2);
    grid->addWidget(MakeCaption(this, QStringLiteral("Angle:"), angleField), 2, 1);
    grid->addWidget(angleField, 2, 2);
    grid->addWidget(mirror_, 3, 0, 1, 4);
    grid->addWidget(horizontal_, 4, 1);
    grid->addWidget(vertical_, 4, 2, 1, 2);
    grid->setColumnStretch(3, 1);

    // A click on a direction or an edit of the angle means a turn; a click on a mirror
    // direction means a mirror. Settings restored from the file select nothing.
    for (QRadioButton* direction : {clockwise_, anticlockwise_})
        connect(direction, &QRadioButton::clicked, rotate_, [this] { rotate_->setChecked(true); });
    // This handler also fires for a value set in code, so loadPreferences has to block the angle
    // field.
    const auto angleEdited = [this] {
        rotate_->setChecked(true);
        emit parametersChanged();
    };
    if (wholeAngle_)
        connect(wholeAngle_, &QSpinBox::valueChanged, this, angleEdited);
    else
        connect(fractionalAngle_, &QDoubleSpinBox::valueChanged, this, angleEdited);
    for (QRadioButton* direction : {horizontal_, vertical_})
        connect(direction, &QRadioButton::clicked, mirror_, [this] { mirror_->setChecked(true); });
    for (QRadioButton* choice : {rotate_, mirror_, clockwise_, anticlockwise_, horizontal_, vertical_})
        connect(choice, &QRadioButton::clicked, this, &OperationPage::parametersChanged);
}

// The constructor always makes exactly one of the two, so the other pointer is null.
double RotatePage::angle() const { return wholeAngle_ ? wholeAngle_->value() : fractionalAngle_->value(); }

void RotatePage::loadPreferences(const settings::OperationPreferences& preferences) {
    // This blocks the angle field so that restoring neither checks rotate_ nor emits
    // parametersChanged; the radios are set with setChecked, which emits no clicked signal.
    const QSignalBlocker blockWhole(wholeAngle_), blockFractional(fractionalAngle_);
    (preferences.rotate ? rotate_ : mirror_)->setChecked(true);
    (preferences.rotateClockwise ? clockwise_ : anticlockwise_)->setChecked(true);
    // The text either window stored; a whole-number field takes its whole part.
    const double stored = preferences.rotateAngle.trimmed().toDouble();
    // The value is clamped to the field's limits and then cut toward zero: "12.7" gives 12 and
    // "-12.7" gives -12, while blank text gives 0.
    if (wholeAngle_)
        wholeAngle_->setValue(static_cast<int>(std::trunc(std::clamp<double>(stored, kUnlimitedMin, kUnlimitedMax))));
    else
        fractionalAngle_->setValue(stored);
    (preferences.mirrorHorizontal ? horizontal_ : vertical_)->setChecked(true);
}

void RotatePage::storePreferences(settings::OperationPreferences& preferences) const {
    preferences.rotate = rotate_->isChecked();
    preferences.rotateClockwise = clockwise_->isChecked();
    // With 15 significant digits the fraction is kept, so 12.5 is stored as "12.5" and a whole
    // angle as "12".
    preferences.rotateAngle = QString::number(angle(), 'g', 15);
    preferences.mirrorHorizontal = horizontal_->isChecked();
}

batch::RotateOrMirror RotatePage::step() const {
    namespace ops = imaging::ops;
    // Mirroring is checked first, and the angle and the turn direction are then ignored.
    if (mirror_->isChecked())
        return {horizontal_->isChecked() ? ops::MirrorDirection::Horizontal : ops::MirrorDirection::Vertical};
    ops::RotateParams params;
    params.angle = angle();
    params.clockwise = clockwise_->isChecked();
    return {params};
}

}  // namespace tolvane::gui
