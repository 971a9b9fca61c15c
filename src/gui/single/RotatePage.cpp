#include "gui/single/RotatePage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/batch/ImageSteps.h"
#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace {

QButtonGroup* Group(QObject* parent, QRadioButton* first, QRadioButton* second) {
    auto* group = new QButtonGroup(parent);
    group->addButton(first);
    group->addButton(second);
    return group;
}

}  // namespace

RotatePage::RotatePage(QWidget* parent) : OperationPage(parent) {
    setObjectName(QStringLiteral("panRotate"));
    rotate_ = MakeRadio(this, "rdbCir", QStringLiteral("Rotate"));
    mirror_ = MakeRadio(this, "rdbMirror", QStringLiteral("Mirror"));
    clockwise_ = MakeRadio(this, "rdbClock", QStringLiteral("Clockwise"));
    anticlockwise_ = MakeRadio(this, "rdbAnticlock", QStringLiteral("Anti-clockwise"));
    angle_ = MakeSpinBox(this, "edtAngle", kUnlimitedMin, kUnlimitedMax, 90);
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
    grid->addWidget(MakeCaption(this, QStringLiteral("Angle:"), angle_), 2, 1);
    grid->addWidget(angle_, 2, 2);
    grid->addWidget(mirror_, 3, 0, 1, 4);
    grid->addWidget(horizontal_, 4, 1);
    grid->addWidget(vertical_, 4, 2, 1, 2);
    grid->setColumnStretch(3, 1);

    // A click on a direction or an edit of the angle means a turn; a click on a mirror
    // direction means a mirror. Settings restored from the file select nothing.
    for (QRadioButton* direction : {clockwise_, anticlockwise_})
        connect(direction, &QRadioButton::clicked, rotate_, [this] { rotate_->setChecked(true); });
    connect(angle_, &QSpinBox::valueChanged, rotate_, [this] { rotate_->setChecked(true); });
    for (QRadioButton* direction : {horizontal_, vertical_})
        connect(direction, &QRadioButton::clicked, mirror_, [this] { mirror_->setChecked(true); });
}

void RotatePage::loadPreferences(const settings::OperationPreferences& preferences) {
    const QSignalBlocker block(angle_);
    (preferences.rotate ? rotate_ : mirror_)->setChecked(true);
    (preferences.rotateClockwise ? clockwise_ : anticlockwise_)->setChecked(true);
    angle_->setValue(preferences.rotateAngle.trimmed().toInt());
    (preferences.mirrorHorizontal ? horizontal_ : vertical_)->setChecked(true);
}

void RotatePage::storePreferences(settings::OperationPreferences& preferences) const {
    preferences.rotate = rotate_->isChecked();
    preferences.rotateClockwise = clockwise_->isChecked();
    preferences.rotateAngle = QString::number(angle_->value());
    preferences.mirrorHorizontal = horizontal_->isChecked();
}

batch::ImageWork RotatePage::work() const {
    namespace ops = imaging::ops;
    if (mirror_->isChecked())
        return batch::MirrorWork(horizontal_->isChecked() ? ops::MirrorDirection::Horizontal
                                                          : ops::MirrorDirection::Vertical);
    ops::RotateParams params;
    params.angle = angle_->value();
    params.clockwise = clockwise_->isChecked();
    params.background = ops::DefaultButtonFace();
    return batch::RotateWork(params);
}

}  // namespace tolvane::gui
