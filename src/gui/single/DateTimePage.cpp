/*
 * Builds the date-and-time stamp page: typed date and time fields with a calendar popup, a font
 * list, a colour, a size, an X/Y position, anchor fields and, optionally, its own preview. Each
 * edit emits parametersChanged and refreshes the preview. loadPreferences sets the controls from
 * stored preferences with most of their signals blocked, storePreferences writes them back, and
 * params() gathers the current values into a DateStampWork for the preview. prepareForOpening
 * refills the date and time with the current moment each time the page is opened.
 */
#include "gui/single/DateTimePage.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/batch/ImageSteps.h"
#include "core/imaging/PhotoDate.h"
#include "gui/common/AccessibleWidgets.h"
#include "gui/common/AnchorFields.h"
#include "gui/common/Controls.h"
#include "gui/common/DialogService.h"
#include "gui/common/PreviewGroup.h"

namespace tolvane::gui {

namespace {

// The family RestoredFontIndex picks when the stored font index is -1, before it tries the
// application font.
const QString kClassicFamily = QStringLiteral("MS Sans Serif");

// Date and time text in the form the stamp uses; it fills the fields at construction and at each
// opening.
QString TodayText() { return imaging::StampDateText(QDate::currentDate()); }

QString NowText() { return imaging::StampTimeText(QTime::currentTime()); }

}  // namespace

DateTimePage::DateTimePage(QWidget* parent, PagePreview preview) : OperationPage(parent) {
    setObjectName(QStringLiteral("panDateTime"));

    date_ = new QLineEdit(TodayText(), this);
    date_->setObjectName(QStringLiteral("edtDate"));
    auto* dateButton = dateButton_ =
        MakeSmallButton(this, "btnDate", QStringLiteral("..."), QStringLiteral("Pick a date from the calendar"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("calDate"));
    // As a popup it closes on a click outside it; showCalendar places it under the date field.
    calendar_->setWindowFlags(Qt::Popup);
    calendar_->hide();
    time_ = new QLineEdit(NowText(), this);
    time_->setObjectName(QStringLiteral("edtTime"));
    // Wide enough for today's date and the time now, whatever the locale writes; the date
    // field's end sits against its button, so it keeps a wider margin.
    date_->setMinimumWidth(date_->fontMetrics().horizontalAdvance(date_->text()) + 24);
    time_->setMinimumWidth(time_->fontMetrics().horizontalAdvance(time_->text()) + 12);
    photoDate_ = new QCheckBox(QStringLiteral("Use the &date the photo was taken"), this);
    photoDate_->setObjectName(QStringLiteral("chkPhotoDate"));
    photoDate_->setToolTip(
        QStringLiteral("The date and time the camera recorded, else the time the file was last changed"));

    font_ = new QComboBox(this);
    font_->setObjectName(QStringLiteral("cmbFont"));
    // Sorted case-insensitively, so the list reads alphabetically. storePreferences saves the row
    // number in this order, so a change in the installed fonts can shift which family a stored
    // index names.
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& family : families) {
        font_->addItem(family);
        font_->setItemData(font_->count() - 1, QFont(family), Qt::FontRole);  // each drawn in its own face
    }
    // A fixed minimum of twelve characters sets the box's width, so a long family name does not
    // widen the page.
    font_->setMaxVisibleItems(12);
    font_->setMinimumContentsLength(12);
    font_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    colorField_ = new ColorSwatch(this);
    colorField_->setObjectName(QStringLiteral("edtColor"));
    colorField_->setFixedWidth(60);
    auto* colorButton =
        MakeSmallButton(this, "btnColor", QStringLiteral("..."), QStringLiteral("Choose the text colour"));
    size_ = MakeSpinBox(this, settings::parameters::kStampSize);

    auto* position = new QGroupBox(QStringLiteral("Position"), this);
    offsetX_ = MakeSpinBox(position, settings::parameters::kStampX);
    offsetY_ = MakeSpinBox(position, settings::parameters::kStampY);
    auto* positionRow = new QHBoxLayout(position);
    positionRow->setContentsMargins(8, 4, 8, 6);
    positionRow->addWidget(MakeCaption(position, QStringLiteral("Top (X):"), offsetX_));
    positionRow->addWidget(offsetX_);
    positionRow->addSpacing(12);
    positionRow->addWidget(MakeCaption(position, QStringLiteral("Left (Y):"), offsetY_));
    positionRow->addWidget(offsetY_);
    positionRow->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeCaption(this, QStringLiteral("Date:"), date_), 0, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(date_, 1);
    dateRow->addWidget(dateButton);
    grid->addLayout(dateRow, 0, 1);
    grid->addWidget(MakeCaption(this, QStringLiteral("Ti&me:"), time_), 0, 2);
    grid->addWidget(time_, 0, 3);
    grid->addWidget(photoDate_, 1, 1, 1, 3);
    grid->addWidget(MakeCaption(this, QStringLiteral("Font:"), font_), 2, 0);
    grid->addWidget(font_, 2, 1, 1, 3);
    grid->addWidget(MakeCaption(this, QStringLiteral("Color:"), colorField_), 3, 0);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(colorField_);
    colorRow->addWidget(colorButton);
    colorRow->addStretch(1);
    grid->addLayout(colorRow, 3, 1);
    grid->addWidget(MakeCaption(this, QStringLiteral("Size:"), size_), 3, 2);
    grid->addWidget(size_, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 0);  // the time field keeps its width; the date takes what is left

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addLayout(grid);
    layout->addWidget(position);
    // Anchored, the text lands in the same relative place on every picture; custom keeps X and Y.
    anchor_ = new AnchorFields(this, settings::parameters::kStampAnchor, settings::parameters::kStampMargin,
                               QStringLiteral("Stamp a&nchor:"), QStringLiteral("Stamp marg&in:"));
    layout->addWidget(anchor_);
    // Only PagePreview::Own gives the page a preview; without one refreshPreview returns at once.
    if (preview == PagePreview::Own) {
        preview_ = new PreviewGroup({"ImageEnPreview2", "chkPreview2", "btnZoomIn2", "btnZoomOut2"}, this);
        preview_->setMinimumHeight(200);
        layout->addWidget(preview_, 1);
        // Ticking the preview on renders it at once instead of waiting for the next edit.
        connect(preview_, &PreviewGroup::tickedOn, this, [this] { refreshPreview(true); });
    }
    // Shows the starting color_ in the swatch, so the field and the value agree from the start.
    setColor(color_);

    connect(dateButton, &QToolButton::clicked, this, &DateTimePage::showCalendar);
    // A picked date replaces the typed text, which fires textChanged and so edited().
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate picked) {
        date_->setText(imaging::StampDateText(picked));
        calendar_->hide();
    });
    connect(colorButton, &QToolButton::clicked, this, &DateTimePage::chooseColor);
    for (QLineEdit* field : {date_, time_}) connect(field, &QLineEdit::textChanged, this, &DateTimePage::edited);
    connect(font_, &QComboBox::currentIndexChanged, this, &DateTimePage::edited);
    // The photo-date box first locks or frees the typed date fields, then reports the change.
    connect(photoDate_, &QCheckBox::toggled, this, [this] {
        enableDateFields();
        edited();
    });
    for (QSpinBox* field : {size_, offsetX_, offsetY_})
        connect(field, &QSpinBox::valueChanged, this, &DateTimePage::edited);
    connect(anchor_, &AnchorFields::changed, this, &DateTimePage::edited);
}

void DateTimePage::enableDateFields() {
    const bool typed = !photoDate_->isChecked();
    for (QWidget* field :
         {static_cast<QWidget*>(date_), static_cast<QWidget*>(dateButton_), static_cast<QWidget*>(time_)})
        field->setEnabled(typed);
    // Hiding the calendar means a popup left open cannot write a date into fields that are now
    // disabled.
    if (!typed) calendar_->hide();
}

void DateTimePage::edited() {
    emit parametersChanged();
    refreshPreview();
}

// Turns a stored font index into a row. An empty list gives -1, an index past the end gives the
// last row, anything below -1 gives row 0, and 0 or more is used as it is. With -1 the classic
// family is chosen, else the fallback family, and -1 if neither is listed. With 5 families, stored
// 9 gives 4 and stored -3 gives 0.
int DateTimePage::RestoredFontIndex(const QStringList& families, int stored, const QString& fallbackFamily) {
    if (families.isEmpty()) return -1;
    if (stored >= families.size()) return static_cast<int>(families.size()) - 1;
    if (stored < -1) return 0;
    if (stored >= 0) return stored;
    const int classic = static_cast<int>(families.indexOf(kClassicFamily));
    return classic >= 0 ? classic : static_cast<int>(families.indexOf(fallbackFamily));
}

void DateTimePage::loadPreferences(const settings::OperationPreferences& preferences) {
    // Blocking these stops each restored field from emitting parametersChanged and redrawing the
    // preview; the anchor fields are not blocked here.
    const QSignalBlocker blockFont(font_), blockSize(size_), blockPhotoDate(photoDate_), blockX(offsetX_),
        blockY(offsetY_);
    photoDate_->setChecked(preferences.dateTimeFromPhoto);
    // Called directly because the blocked box emits no toggled signal.
    enableDateFields();
    QStringList families;
    for (int i = 0; i < font_->count(); ++i) families << font_->itemText(i);
    font_->setCurrentIndex(RestoredFontIndex(families, preferences.dateTimeFont, QApplication::font().family()));
    // The stored int carries the colour-ref bits, and the casts here and in storePreferences keep
    // them unchanged.
    setColor(imaging::ops::ColorFromColorRef(static_cast<std::uint32_t>(preferences.dateTimeColor)));
    // The size is stored as text; text that is not a number gives 0 from toInt, which the spin box
    // then holds within its range.
    size_->setValue(preferences.dateTimeSize.trimmed().toInt());
    offsetX_->setValue(preferences.dateTimeX);
    offsetY_->setValue(preferences.dateTimeY);
    anchor_->load(preferences.dateTimeAnchor, preferences.dateTimeMargin);
}

void DateTimePage::storePreferences(settings::OperationPreferences& preferences) const {
    preferences.dateTimeFont = font_->currentIndex();
    preferences.dateTimeColor = static_cast<int>(imaging::ops::ColorRefFromColor(color_));
    preferences.dateTimeSize = QString::number(size_->value());
    preferences.dateTimeFromPhoto = photoDate_->isChecked();
    preferences.dateTimeX = offsetX_->value();
    preferences.dateTimeY = offsetY_->value();
    preferences.dateTimeAnchor = anchor_->anchorName();
    preferences.dateTimeMargin = anchor_->marginText();
}

imaging::ops::DateStampParams DateTimePage::params() const {
    imaging::ops::DateStampParams params;
    params.date = date_->text();
    params.time = time_->text();
    // With no font selected (index -1, as with an empty font list), the family is left empty.
    params.fontFamily = font_->currentIndex() >= 0 ? font_->currentText() : QString();
    params.pointSize = size_->value();
    params.colorRef = imaging::ops::ColorRefFromColor(color_);
    params.x = offsetX_->value();
    params.y = offsetY_->value();
    params.usePhotoDate = photoDate_->isChecked();
    params.anchor = anchor_->anchor();
    params.margin = anchor_->margin();
    return params;
}

void DateTimePage::prepareForOpening() {
    {
        // The scoped blockers let the fresh date and time in without an edit for each field; the
        // forced refresh below then draws them once.
        const QSignalBlocker blockDate(date_), blockTime(time_);
        date_->setText(TodayText());
        time_->setText(NowText());
    }
    calendar_->hide();
    // Each opening starts the colour dialog from the current colour; within one opening it reopens
    // on the last colour chosen.
    dialogColor_ = color_;
    refreshPreview(true);
}

void DateTimePage::refreshPreview(bool force) {
    // A forced refresh draws even when the preview is unticked; without a preview nothing is
    // drawn.
    if (!preview_ || (!force && !preview_->isTicked())) return;
    // The preview shows the first file firstFile_ gives, and nothing when there is no provider or
    // it gives no file.
    const QString file = firstFile_ ? firstFile_() : QString();
    if (file.isEmpty()) return;
    preview_->render(file, batch::DateStampWork(params()));
}

void DateTimePage::showCalendar() {
    // The popup is a top-level window, so it is placed in screen coordinates just below the date
    // field's lower-left corner.
    calendar_->move(date_->mapToGlobal(QPoint(0, date_->height())));
    calendar_->show();
    calendar_->setFocus();
}

void DateTimePage::chooseColor() {
    // The dialog opens over the page's top-level window; an invalid result leaves the colour and
    // the preview as they were.
    const QColor chosen = Dialogs().chooseColor(window(), dialogColor_);
    if (chosen.isValid()) {
        dialogColor_ = chosen;
        setColor(chosen);
        refreshPreview();
    }
    // Closing the dialog either way counts as a change for a preview kept elsewhere.
    emit parametersChanged();
}

// Every colour change in this page goes through here, which keeps color_ and the swatch in step.
void DateTimePage::setColor(const QColor& color) {
    color_ = color;
    colorField_->showColor(color);
}

}  // namespace tolvane::gui
