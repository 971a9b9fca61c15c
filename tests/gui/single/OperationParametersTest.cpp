// The operation parameter table against what the windows and the settings file do with it:
// every declared field has the declared range and default in both windows, every declared
// key is saved with the declared default; and every value the windows remember comes back
// in a window made after a restart.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVariant>
#include <algorithm>

#include "SingleModeFixture.h"
#include "core/imaging/OutputFormats.h"
#include "core/settings/OperationParameters.h"
#include "core/settings/Preferences.h"
#include "gui/advanced/AdvancedModeWindow.h"
#include "gui/app/TaskList.h"

namespace tolvane::test {
namespace {

using settings::OperationParameter;
using settings::ParameterType;

class OperationParametersTest : public SingleModeTest {
public:
    // Both windows, made from a main window with one file in its task list.
    std::vector<QWidget*> openBothWindows() {
        open(gui::SingleOperation::Convert, {makePicture("a.png")});
        window().close();
        click("btnAdvanced");
        auto* advanced = form().findChild<gui::AdvancedModeWindow*>();
        EXPECT_NE(advanced, nullptr);
        return {&window(), advanced};
    }
};

// The text a saved set of fields gives `key`, or "<missing>".
QString SavedText(const QList<settings::IniFile::Value>& values, const char* key) {
    for (const settings::IniFile::Value& value : values)
        if (value.key == QLatin1String(key)) return value.text;
    return QStringLiteral("<missing>");
}

bool AdvancedOnly(const OperationParameter* parameter) {
    for (const auto table : {settings::CropParameters(), settings::CanvasParameters()})
        if (std::find(table.begin(), table.end(), parameter) != table.end()) return true;
    return false;
}

TEST_F(OperationParametersTest, EveryFieldAndKeyHasTheDeclaredRangeAndDefault) {
    const std::vector<QWidget*> windows = openBothWindows();
    const settings::OperationPreferences defaults;
    const auto singleSaved = settings::FieldValues(settings::SinglePreferenceFields(), defaults);
    const auto advancedSaved = settings::FieldValues(settings::AdvancedPreferenceFields(), defaults);
    int numberFields = 0;
    for (const OperationParameter* parameter : settings::AllOperationParameters()) {
        SCOPED_TRACE(parameter->field ? parameter->field : parameter->cliOption);
        if (parameter->settingsKey) {
            EXPECT_EQ(SavedText(singleSaved, parameter->settingsKey), parameter->defaultValue());
            // RenamePattern is the single-mode window's alone.
            EXPECT_EQ(SavedText(advancedSaved, parameter->settingsKey),
                      parameter == &settings::parameters::kRenamePattern ? QStringLiteral("<missing>")
                                                                         : parameter->defaultValue());
        }
        if (!parameter->field) continue;
        for (QWidget* top : windows) {
            const bool advanced = top != windows.front();
            QWidget* field = top->findChild<QWidget*>(QLatin1String(parameter->field));
            if (advanced && parameter == &settings::parameters::kRenamePattern) {
                EXPECT_EQ(field, nullptr);
                continue;
            }
            // Crop and canvas are steps of the advanced window alone.
            if (!advanced && AdvancedOnly(parameter)) {
                EXPECT_EQ(field, nullptr);
                continue;
            }
            ASSERT_NE(field, nullptr) << (advanced ? "advanced" : "single mode");
            if (auto* box = qobject_cast<QSpinBox*>(field)) {
                EXPECT_EQ(box->minimum(), parameter->minimum);
                EXPECT_EQ(box->maximum(), parameter->maximum);
                EXPECT_EQ(box->value(), parameter->defaultInteger());
                ++numberFields;
            } else if (auto* fractional = qobject_cast<QDoubleSpinBox*>(field)) {
                EXPECT_EQ(fractional->minimum(), parameter->minimum);
                EXPECT_EQ(fractional->maximum(), parameter->maximum);
                EXPECT_EQ(fractional->value(), parameter->defaultValue().toDouble());
                ++numberFields;
            } else if (auto* button = qobject_cast<QAbstractButton*>(field)) {
                EXPECT_EQ(parameter->type, ParameterType::Flag);
                EXPECT_EQ(button->isChecked(), parameter->defaultFlag());
            } else if (auto* edit = qobject_cast<QLineEdit*>(field);
                       edit && parameter->type == ParameterType::Text && !parameter->defaultValue().isEmpty()) {
                EXPECT_EQ(edit->text(), parameter->defaultValue());
            }
        }
    }
    // Width, height, percentage, side, angle, size, two offsets each for stamp and watermark,
    // the transparency, the watermark's scale and spacing, in both windows; the crop's corner,
    // size and tolerance and the canvas's size in the advanced window.
    EXPECT_EQ(numberFields, 26 + 7);
    // The transparency's slider keeps to its number field.
    for (QWidget* top : windows) {
        auto* slider = top->findChild<QSlider*>("tkbWaterMark");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), settings::parameters::kWatermarkWeight.minimum);
        EXPECT_EQ(slider->maximum(), settings::parameters::kWatermarkWeight.maximum);
        EXPECT_EQ(slider->value(), settings::parameters::kWatermarkWeight.defaultInteger());
    }
}

// A value set in a control, and how it reads back.
struct Setting {
    const char* control;
    QVariant value;  // number: a field's value or a list's position; true: the button is on; text: a field's
};

void Apply(QWidget* top, const Setting& setting) {
    QWidget* control = top->findChild<QWidget*>(QLatin1String(setting.control));
    ASSERT_NE(control, nullptr) << setting.control;
    if (auto* box = qobject_cast<QSpinBox*>(control))
        box->setValue(setting.value.toInt());
    else if (auto* fractional = qobject_cast<QDoubleSpinBox*>(control))
        fractional->setValue(setting.value.toDouble());
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex(setting.value.toInt());
    else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->isChecked() != setting.value.toBool()) button->click();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(setting.value.toString());
}

QVariant Read(QWidget* top, const Setting& setting) {
    QWidget* control = top->findChild<QWidget*>(QLatin1String(setting.control));
    if (!control) return {};
    if (auto* box = qobject_cast<QSpinBox*>(control)) return box->value();
    if (auto* fractional = qobject_cast<QDoubleSpinBox*>(control)) return fractional->value();
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->currentIndex();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isChecked();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    return {};
}

// Every value the windows remember, set away from its default in an order in which no later
// setting changes an earlier one (an edit of a number can select its radio button).
std::vector<Setting> RememberedSettings(bool advanced, int fontCount) {
    std::vector<Setting> settings = {
        {"chkPreserveRatio", true},
        {"edtWidth", 321},
        {"edtHeight", 123},
        {"edtPercentage", 55},
        {"edtSide", 900},  // selects the box mode, which the percentage below then replaces
        {"rdbPercentage", true},
        {"cmbFilter", 1},
        {"rdbAnticlock", true},
        {"edtAngle", advanced ? 33.5 : 33},
        {"rdbMirrorV", true},
        {"rdbMirror", true},
        {"chkPhotoDate", true},
        {"edtSize", 40},
        {"EdtOffsetX2", 7},
        {"edtOffsetY2", 65535},
        {"edtTran", 77},
        {"edtOffsetX", 11},
        {"edtOffsetY", 13},
        {"rdbCustomPosition", true},
        {"cmbStampAnchor", 9},
        {"edtStampMargin", QStringLiteral("2%")},
        {"cmbWatermarkAnchor", 8},
        {"edtWatermarkMargin", QStringLiteral("12")},
        {"edtWatermarkScale", 20},
        {"chkWatermarkTile", true},
        {"edtWatermarkSpacing", 4},
        {"chkShrinkOnly", true},
        {"cmbOutFormat", 3},
        {"edtMarkBmp", QStringLiteral("/nowhere/mark.png")},
        {"rdbRename", true},
        {"edtRename", QStringLiteral("Copy_%Name%")},
        {"chkPreview", false},
        // A folder that cannot be made: Apply stores everything, then refuses the run.
        {"edtOutputDir", QStringLiteral("/nowhere/at/all")},
    };
    if (fontCount > 1) settings.push_back({"cmbFont", fontCount - 1});
    if (!advanced) settings.push_back({"edtNewName", QStringLiteral("Trip(*)")});
    if (advanced) {
        const std::vector<Setting> geometry = {
            {"cmbCropMode", 3},
            {"edtCropX", 5},
            {"edtCropY", 6},
            {"edtCropWidth", 7},
            {"edtCropHeight", 8},
            {"edtCropRatio", QStringLiteral("16:9")},
            {"cmbCropAnchor", 2},
            {"edtCropTolerance", 40},
            {"cmbCanvasMode", 0},
            {"edtCanvasWidth", 9},
            {"edtCanvasHeight", 10},
            {"edtCanvasRatio", QStringLiteral("4:5")},
            {"edtCanvasColor", QStringLiteral("00FF80")},
            {"cmbCanvasAnchor", 8},
        };
        settings.insert(settings.end(), geometry.begin(), geometry.end());
    }
    return settings;
}

TEST_F(OperationParametersTest, EveryRememberedValueComesBackAfterARestart) {
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "single mode");
        QFile::remove(QDir(home()).filePath("Option.ini"));
        const auto openWindow = [&]() -> QWidget* {
            const QString picture = makePicture("a.png");
            if (!advanced) return &open(gui::SingleOperation::Convert, {picture});
            EXPECT_TRUE(form().taskList()->AddFileToTaskList(picture));
            click("btnAdvanced");
            auto* window = form().findChild<gui::AdvancedModeWindow*>();
            // An unticked group's controls take no clicks; the ticks themselves are never kept.
            for (QGroupBox* group : window->findChildren<QGroupBox*>())
                if (group->isCheckable()) group->setChecked(true);
            return window;
        };
        QWidget* top = openWindow();
        ASSERT_NE(top, nullptr);
        const int fontCount = top->findChild<QComboBox*>("cmbFont")->count();
        const std::vector<Setting> settings = RememberedSettings(advanced, fontCount);
        for (const Setting& setting : settings) Apply(top, setting);
        for (const Setting& setting : settings) ASSERT_EQ(Read(top, setting), setting.value) << setting.control;
        top->findChild<QAbstractButton*>("btnApply")->click();
        ASSERT_EQ(dialogs_->shown.size(), 1u);
        EXPECT_EQ(dialogs_->shown[0].text, "Please enter a correct output path.");
        dialogs_->shown.clear();
        closeForm();

        top = openWindow();
        ASSERT_NE(top, nullptr);
        for (const Setting& setting : settings) EXPECT_EQ(Read(top, setting), setting.value) << setting.control;
        closeForm();
    }
}

// A file written before the positions and the format were remembered reads as it did, with
// those at their defaults.
TEST_F(OperationParametersTest, AnOlderSettingsFileLoadsUnchanged) {
    writeSettings("[Preference]\nDateTimeSize=20\nWatermarkTransparency=99\nWatermarkCenter=0\n");
    QWidget* top = &open(gui::SingleOperation::Convert, {makePicture("a.png")});
    EXPECT_EQ(Read(top, {"edtSize", {}}), 20);
    EXPECT_EQ(Read(top, {"edtTran", {}}), 99);
    EXPECT_EQ(Read(top, {"rdbCustomPosition", {}}), true);
    EXPECT_EQ(Read(top, {"edtOffsetX", {}}), 0);
    EXPECT_EQ(Read(top, {"EdtOffsetX2", {}}), 0);
    EXPECT_EQ(imaging::OutputExtensionAt(top->findChild<QComboBox*>("cmbOutFormat")->currentIndex()), ".bmp");
}

}  // namespace
}  // namespace tolvane::test
