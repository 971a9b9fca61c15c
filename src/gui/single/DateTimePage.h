#pragma once
// Date and time: a line of text (the date field, five spaces, the time field) drawn on
// every image in a chosen font, size and colour at an offset from the top-left corner,
// or the date each photo was taken in the place of the two fields,
// with a preview of the first file.

#include <functional>

#include "core/imaging/ops/DateStamp.h"
#include "gui/single/OperationPage.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace tolvane::gui {

class AnchorFields;
class ColorSwatch;

class PreviewGroup;

class DateTimePage : public OperationPage {
    Q_OBJECT

public:
    explicit DateTimePage(QWidget* parent = nullptr, PagePreview preview = PagePreview::Own);

    void loadPreferences(const settings::OperationPreferences& preferences) override;
    void storePreferences(settings::OperationPreferences& preferences) const override;
    imaging::ops::DateStampParams params() const;

    // The font list entry to select for a stored index: past the end the last entry, below
    // -1 the first; -1 means "MS Sans Serif" where installed, else `fallbackFamily`, else none.
    static int RestoredFontIndex(const QStringList& families, int stored, const QString& fallbackFamily);

    // Opening the window for this page: today's date and the time now, the calendar
    // hidden, the colour dialog starting from the text colour, and the preview drawn
    // whatever the box says.
    void prepareForOpening();
    void setFirstFileSource(std::function<QString()> firstFile) { firstFile_ = std::move(firstFile); }
    // Null with PagePreview::None.
    PreviewGroup* preview() const { return preview_; }
    // Redraws when the box is ticked, or always with `force`.
    void refreshPreview(bool force = false);

private:
    void showCalendar();
    void chooseColor();
    void setColor(const QColor& color);
    void edited();
    // The date and time fields give way to the photo's own date.
    void enableDateFields();

    QLineEdit* date_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QLineEdit* time_ = nullptr;
    QToolButton* dateButton_ = nullptr;
    QCheckBox* photoDate_ = nullptr;
    QComboBox* font_ = nullptr;
    ColorSwatch* colorField_ = nullptr;
    QColor color_ = Qt::red;
    QColor dialogColor_ = Qt::black;  // the colour dialog keeps the last colour chosen in it
    QSpinBox* size_ = nullptr;
    QSpinBox* offsetX_ = nullptr;
    QSpinBox* offsetY_ = nullptr;
    AnchorFields* anchor_ = nullptr;
    PreviewGroup* preview_ = nullptr;
    std::function<QString()> firstFile_;
};

}  // namespace tolvane::gui
