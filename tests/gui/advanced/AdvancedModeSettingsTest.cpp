// The advanced window's remembered settings and its controls: what it restores at its
// creation, what Apply stores (also when a check then refuses the run), how the controls
// keep each other consistent, and what each opening resets.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "AdvancedModeFixture.h"
#include "core/imaging/OutputFormats.h"
#include "gui/advanced/AdvancedSettingsPage.h"
#include "gui/common/ProgressPanel.h"
#include "gui/single/DateTimePage.h"
#include "gui/single/SingleModeWindow.h"

namespace tolvane::test {
namespace {

// Remembers the colour each colour dialog opened with and answers with the next colour.
class ColourDialogs : public ScriptedDialogs {
public:
    // The initial colour of each call, in call order, showing what each opening was seeded with.
    QList<QColor> openedWith;
    // Replies are taken from the front; an invalid QColor stands for Cancel.
    QList<QColor> answers;
    QColor chooseColor(QWidget*, const QColor& initial) override {
        openedWith << initial;
        // Once the queue is empty, every further call answers with an invalid colour.
        return answers.isEmpty() ? QColor() : answers.takeFirst();
    }
};

// Short readers for control state keep each lambda in the case tables to one line; the lambdas get
// the fixture by reference.
class AdvancedModeSettingsTest : public AdvancedModeTest {
public:  // for the case tables
    bool checked(const char* name) { return windowControl<QAbstractButton>(name)->isChecked(); }
    // A double, so a fractional angle such as 12.5 compares exactly.
    double value(const char* name) { return numberIn(name); }
    int fontIndex() { return windowControl<QComboBox>("cmbFont")->currentIndex(); }
    // Items in list order, so an expected index can be worked out from whatever fonts the machine
    // has.
    QStringList fontFamilies() {
        auto* list = windowControl<QComboBox>("cmbFont");
        QStringList families;
        for (int i = 0; i < list->count(); ++i) families << list->itemText(i);
        return families;
    }
};

// Each case removes the settings file and opens afresh, so values written by one case cannot reach
// the next.
TEST_F(AdvancedModeSettingsTest, RestoresEachValueAsItsKeySays) {
    struct Case {
        const char* name;
        QByteArray ini;  // empty: no Option.ini at all
        std::function<void(AdvancedModeSettingsTest&)> check;
    };
    const std::vector<Case> cases = {
        {"no settings file",
         {},
         [](AdvancedModeSettingsTest& t) {
             // With no file, the defaults: 800 by 600, ratio off, 100 percent, clockwise Rotate by
             // 90, horizontal mirror preselected, 12-point red text, and transparency 30 on slider
             // and field.
             EXPECT_EQ(t.value("edtWidth"), 800);
             EXPECT_EQ(t.value("edtHeight"), 600);
             EXPECT_FALSE(t.checked("chkPreserveRatio"));
             EXPECT_EQ(t.value("edtPercentage"), 100);
             EXPECT_TRUE(t.checked("rdbWidthHeight"));
             EXPECT_TRUE(t.checked("rdbCir"));
             EXPECT_TRUE(t.checked("rdbClock"));
             EXPECT_EQ(t.value("edtAngle"), 90);
             EXPECT_TRUE(t.checked("rdbMirrorH"));
             // The installed fonts decide the list, so the expected index comes from the page's
             // own RestoredFontIndex, with -1 as the stored index and the application font as
             // fallback.
             EXPECT_EQ(t.fontIndex(),
                       gui::DateTimePage::RestoredFontIndex(t.fontFamilies(), -1, QApplication::font().family()));
             EXPECT_EQ(t.windowControl<QLineEdit>("edtColor")->styleSheet(),
                       "QLineEdit { background-color: #ff0000; }");
             EXPECT_EQ(t.value("edtSize"), 12);
             EXPECT_EQ(t.windowControl<QSlider>("tkbWaterMark")->value(), 30);
             EXPECT_EQ(t.value("edtTran"), 30);
             EXPECT_TRUE(t.checked("rdbImageCenter"));
             EXPECT_TRUE(t.checked("rdbQuery"));
             EXPECT_EQ(t.windowControl<QLineEdit>("edtRename")->text(), "%Name%_New");
             EXPECT_TRUE(t.checked("chkPreview"));
         }},
        {"RotateClock false", "[Preference]\nRotateClock=0\n",
         [](AdvancedModeSettingsTest& t) {
             // RotateClock=0 only picks the direction; Rotate, not Mirror, stays selected.
             EXPECT_TRUE(t.checked("rdbAnticlock"));
             EXPECT_TRUE(t.checked("rdbCir"));
         }},
        {"Roate false with an angle", "[Preference]\nRoate=0\nRotateAngle=45\n",
         [](AdvancedModeSettingsTest& t) {
             // The key spelled Roate chooses between Rotate and Mirror; 0 selects Mirror, yet the
             // stored angle is still loaded.
             EXPECT_TRUE(t.checked("rdbMirror"));
             EXPECT_EQ(t.value("edtAngle"), 45);
         }},
        {"an angle with a fraction", "[Preference]\nRotateAngle=12.5\n",
         [](AdvancedModeSettingsTest& t) { EXPECT_EQ(t.value("edtAngle"), 12.5); }},
        {"a width with percentage mode", "[Preference]\nResizeWidth=321\nResizeMode=0\nResizePreserveRatio=1\n",
         [](AdvancedModeSettingsTest& t) {
             EXPECT_EQ(t.value("edtWidth"), 321);
             // ResizeMode=0 selects percentage mode, which shows the ratio label and hides the
             // height field even though a width was stored.
             EXPECT_TRUE(t.checked("rdbPercentage"));
             EXPECT_TRUE(t.windowControl<QWidget>("labPreserveRatio")->isVisibleTo(&t.window()));
             EXPECT_FALSE(t.windowControl<QWidget>("edtHeight")->isVisibleTo(&t.window()));
         }},
        {"font beyond the end", "[Preference]\nDateTimeFont=200\n",
         [](AdvancedModeSettingsTest& t) {
             const int count = static_cast<int>(t.fontFamilies().size());
             // An index past the list falls back to the last entry, e.g. 150 fonts give 149; with
             // 201 or more fonts, index 200 exists and is kept.
             EXPECT_EQ(t.fontIndex(), count <= 200 ? count - 1 : 200);
         }},
        {"font below -1", "[Preference]\nDateTimeFont=-5\n",
         [](AdvancedModeSettingsTest& t) { EXPECT_EQ(t.fontIndex(), t.fontFamilies().isEmpty() ? -1 : 0); }},
        {"transparency beyond its range", "[Preference]\nWatermarkTransparency=300\nWatermarkCenter=0\n",
         [](AdvancedModeSettingsTest& t) {
             // 300 is held to 255 on both slider and field, and WatermarkCenter=0 selects the
             // custom position.
             EXPECT_EQ(t.windowControl<QSlider>("tkbWaterMark")->value(), 255);
             EXPECT_EQ(t.value("edtTran"), 255);
             EXPECT_TRUE(t.checked("rdbCustomPosition"));
         }},
        {"output options from the store", "[Default]\nOutputDir=/tmp/x\nRename=1\nAutoRename=IMG_%name%\nPreview=0\n",
         [](AdvancedModeSettingsTest& t) {
             // Output options come from the [Default] section, apart from the operation values in
             // [Preference].
             EXPECT_EQ(t.windowControl<QLineEdit>("edtOutputDir")->text(), "/tmp/x");
             EXPECT_TRUE(t.checked("rdbRename"));
             EXPECT_EQ(t.windowControl<QLineEdit>("edtRename")->text(), "IMG_%name%");
             EXPECT_FALSE(t.checked("chkPreview"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removal comes first so the case with an empty ini really runs without a file, even after
        // earlier cases wrote one.
        QFile::remove(QDir(home()).filePath("Option.ini"));
        if (!c.ini.isEmpty()) writeSettings(c.ini);
        open({makePicture("a.png")});
        c.check(*this);
        closeForm();
    }
}

TEST_F(AdvancedModeSettingsTest, ApplyStoresEverythingEvenWhenTheCheckRefuses) {
    open({makePicture("a.png")});
    tick("gpbRotate");
    setValue("edtWidth", 640);
    setValue("edtAngle", 33.5);
    clickInWindow("rdbAnticlock");
    setValue("edtTran", 77);
    setText("edtMarkBmp", "/nowhere/mark.png");
    setText("edtOutputDir", outputFolder());
    clickInWindow("rdbRename");
    // This pattern makes the check refuse the run, with the message asserted below.
    setText("edtRename", "no pattern");
    windowControl<QCheckBox>("chkPreview")->click();  // off
    clickInWindow("btnApply");

    // Exactly one message appears, the refusal shown as Information, and the run never starts, so
    // the progress panel stays hidden.
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].text, "Please enter a correct new output name pattern.");
    EXPECT_EQ(dialogs_->shown[0].caption, "Information");
    EXPECT_FALSE(window().progress()->isVisible());
    // Focus returns to the rename field; a session with no focused widget at all also passes.
    EXPECT_TRUE(windowControl<QLineEdit>("edtRename")->hasFocus() || !QApplication::focusWidget());

    // Changed values and untouched defaults alike are written, e.g. ResizeHeight 600 and
    // DateTimeSize 12, and the angle keeps its fraction as 33.5.
    const std::vector<std::pair<const char*, const char*>> preference = {
        {"ResizeWidth", "640"},  {"RotateAngle", "33.5"}, {"RotateClock", "0"},     {"WatermarkTransparency", "77"},
        {"ResizeHeight", "600"}, {"Roate", "1"},          {"WatermarkCenter", "1"}, {"DateTimeSize", "12"}};
    for (const auto& [key, text] : preference) EXPECT_EQ(readSetting("Preference", key), text) << key;
    // The rename pattern is not stored in [Preference]; it goes under AutoRename in [Default]
    // below.
    EXPECT_EQ(readSetting("Preference", "RenamePattern"), "<missing>");
    EXPECT_EQ(readSetting("Default", "AutoRename"), "no pattern");
    EXPECT_EQ(readSetting("Default", "Rename"), "1");
    // The watermark path is stored even though no file exists at it.
    EXPECT_EQ(readSetting("Default", "Watermark"), "/nowhere/mark.png");

    // The options dialog, opened next, shows the window's output options.
    clickInWindow("btnCancel");
    click("btnOptions");
    auto* options = form().findChild<QDialog*>("TOptionForm");
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible());
    EXPECT_EQ(options->findChild<QLineEdit*>("edtOutputDir")->text(), outputFolder());
    EXPECT_TRUE(options->findChild<QRadioButton*>("rdbRename")->isChecked());
    EXPECT_EQ(options->findChild<QLineEdit*>("edtRename")->text(), "no pattern");
    EXPECT_EQ(options->findChild<QLineEdit*>("edtMarkBmp")->text(), "/nowhere/mark.png");
    EXPECT_FALSE(options->findChild<QCheckBox*>("chkPreview")->isChecked());
    options->reject();
}

// The two windows share the operation settings through the file, each reading them once,
// when it is created.
TEST_F(AdvancedModeSettingsTest, SharesTheFileWithTheSingleModeWindowCreatedAfterIt) {
    open({makePicture("a.png")});
    tick("gpbRotate");
    setValue("edtAngle", 33.5);
    setValue("edtWidth", 640);
    setOutput(outputFolder(), "rdbOverwrite");
    clickInWindow("btnApply");
    // Waiting for the run to end before closing ensures the file already holds 33.5 and 640 when
    // the single-mode window is created.
    ASSERT_TRUE(WaitUntil([this] { return !window().isRunning(); }));
    clickInWindow("btnCancel2");

    // The single-mode window is created only now, so it reads the values just written.
    form().OpenSingleMode(gui::SingleOperation::Rotate);
    auto* single = form().findChild<gui::SingleModeWindow*>();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->findChild<QSpinBox*>("edtAngle")->value(), 33);  // a whole-number field: the whole part
    single->findChild<QSpinBox*>("edtWidth")->setValue(1234);
    single->findChild<QAbstractButton*>("btnApply")->click();
    ASSERT_TRUE(WaitUntil([single] { return !single->isRunning(); }));
    single->close();
    // The single window's Apply writes its own width over the advanced window's 640.
    EXPECT_EQ(readSetting("Preference", "ResizeWidth"), "1234");

    click("btnAdvanced");  // the advanced window was made before: it keeps its own values
    // Still 640 and 33.5, not 1234: an existing window does not read the file again.
    EXPECT_EQ(value("edtWidth"), 640);
    EXPECT_EQ(value("edtAngle"), 33.5);
}

TEST_F(AdvancedModeSettingsTest, AnUnwritableSettingsFileStopsApplyWithItsMessage) {
    open({makePicture("a.png")});
    setOutput(outputFolder(), "rdbOverwrite");
    // The file is removed first, since mkpath cannot make a folder where a file stands.
    QFile::remove(QDir(home()).filePath("Option.ini"));
    QDir(home()).mkpath("Option.ini");  // a folder where the file should be: every write fails
    clickInWindow("btnApply");
    ASSERT_FALSE(dialogs_->shown.empty());
    // The failure is shown as an error starting with "Unable to write to", and no run starts.
    EXPECT_EQ(dialogs_->shown[0].kind, "error");
    EXPECT_TRUE(dialogs_->shown[0].text.startsWith("Unable to write to")) << dialogs_->shown[0].text.toStdString();
    EXPECT_FALSE(window().isRunning());
    EXPECT_FALSE(window().progress()->isVisible());
}

// All cases share one opening and run in order, so each starts from the state the case before
// left; the height case therefore first switches to percentage itself.
TEST_F(AdvancedModeSettingsTest, ControlsKeepEachOtherConsistent) {
    struct Case {
        const char* name;
        std::function<void(AdvancedModeSettingsTest&)> act;
        std::function<void(AdvancedModeSettingsTest&)> check;
    };
    const std::vector<Case> cases = {
        {"an angle edit selects Rotate",
         [](AdvancedModeSettingsTest& t) {
             // Mirror is chosen first, so finding Rotate checked afterwards shows that the angle
             // edit switched it.
             t.clickInWindow("rdbMirror");
             t.setValue("edtAngle", 12);
         },
         [](AdvancedModeSettingsTest& t) { EXPECT_TRUE(t.checked("rdbCir")); }},
        {"a mirror direction selects Mirror", [](AdvancedModeSettingsTest& t) { t.clickInWindow("rdbMirrorV"); },
         [](AdvancedModeSettingsTest& t) { EXPECT_TRUE(t.checked("rdbMirror")); }},
        {"a percentage edit selects its mode", [](AdvancedModeSettingsTest& t) { t.setValue("edtPercentage", 50); },
         [](AdvancedModeSettingsTest& t) { EXPECT_TRUE(t.checked("rdbPercentage")); }},
        {"a height edit selects width and height",
         [](AdvancedModeSettingsTest& t) {
             t.setValue("edtPercentage", 50);
             t.setValue("edtHeight", 70);
         },
         [](AdvancedModeSettingsTest& t) { EXPECT_TRUE(t.checked("rdbWidthHeight")); }},
        {"the slider moves the number",
         [](AdvancedModeSettingsTest& t) { t.windowControl<QSlider>("tkbWaterMark")->setValue(200); },
         [](AdvancedModeSettingsTest& t) { EXPECT_EQ(t.value("edtTran"), 200); }},
        {"a typed number moves the slider, and no digit takes it past 255",
         [](AdvancedModeSettingsTest& t) {
             // Typing 2509 over the selection: 250 is accepted, and the final 9, which would make
             // 2509 and pass the 255 maximum, is dropped.
             auto* field = t.windowControl<QSpinBox>("edtTran");
             field->selectAll();
             QTest::keyClicks(field, "2509");
         },
         [](AdvancedModeSettingsTest& t) {
             EXPECT_EQ(t.value("edtTran"), 250);
             EXPECT_EQ(t.windowControl<QSlider>("tkbWaterMark")->value(), 250);
         }},
        {"the size field holds 1 to 99", [](AdvancedModeSettingsTest& t) { t.setValue("edtSize", 500); },
         [](AdvancedModeSettingsTest& t) { EXPECT_EQ(t.value("edtSize"), 99); }},
        {"an unticked group disables what it holds", [](AdvancedModeSettingsTest& t) { t.tick("gpbResize", false); },
         [](AdvancedModeSettingsTest& t) { EXPECT_FALSE(t.windowControl<QWidget>("edtWidth")->isEnabled()); }},
    };
    open({makePicture("a.png")});
    // The watermark path field starts disabled because its group is unticked.
    EXPECT_FALSE(windowControl<QWidget>("edtMarkBmp")->isEnabled());
    // These groups are ticked first so the cases can edit their controls, which an unticked group
    // keeps disabled.
    for (const char* group : {"gpbRotate", "gpbResize", "gpbWatermark"}) tick(group);
    EXPECT_TRUE(windowControl<QWidget>("edtMarkBmp")->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*this);
        c.check(*this);
    }
}

TEST_F(AdvancedModeSettingsTest, TheColourDialogOpensWithTheColourLastChosenInIt) {
    // The colour service is replaced before the window opens; ownership moves to
    // ReplaceDialogService, while dialogs_ points at the same object so the fixture's message list
    // still works.
    auto dialogs = std::make_unique<ColourDialogs>();
    ColourDialogs* colours = dialogs.get();
    colours->answers = {QColor(0, 128, 0), QColor()};  // a green, then Cancel
    gui::ReplaceDialogService(std::move(dialogs));
    dialogs_ = colours;
    open({makePicture("a.png")});
    tick("gpbDateTime");
    // Answers: green at the first opening, Cancel at the second and, with the queue empty, Cancel
    // again at the third.
    for (int i = 0; i < 3; ++i) clickInWindow("btnColor");
    ASSERT_EQ(colours->openedWith.size(), 3);
    EXPECT_EQ(colours->openedWith[0], QColor(Qt::black));  // not the red of the text
    EXPECT_EQ(colours->openedWith[1], QColor(0, 128, 0));
    EXPECT_EQ(colours->openedWith[2], QColor(0, 128, 0));  // Cancel keeps the last choice
    // The field's background shows the chosen green as #008000.
    EXPECT_EQ(windowControl<QLineEdit>("edtColor")->styleSheet(), "QLineEdit { background-color: #008000; }");
}

TEST_F(AdvancedModeSettingsTest, EveryOpeningShowsTheSettingsPageWithNothingTicked) {
    open({makePicture("a.png")});
    EXPECT_EQ(window().windowTitle(), "Advanced Mode");
    // The settings page size is remembered to check that reopening restores it after the progress
    // page has shrunk the window.
    const QSize settingsSize = window().size();
    for (const char* group : {"gpbRotate", "gpbResize", "gpbDateTime", "gpbWatermark", "gpbConvert"}) tick(group);
    setValue("edtWidth", 123);
    setOutput(outputFolder(), "rdbOverwrite");
    runToEnd();
    // After the run the window has the fixed 399 by 310 progress size and the settings page is
    // hidden.
    EXPECT_EQ(window().size(), QSize(399, 310));
    EXPECT_FALSE(window().settingsPage()->isVisible());
    clickInWindow("btnCancel2");
    EXPECT_FALSE(window().isVisible());

    // Reopening the same window restores the settings size and page, clears every group's tick,
    // but keeps field values such as the width 123.
    click("btnAdvanced");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().size(), settingsSize);
    // The classic size, grown only where the fields need it (never clipped), and no wider than
    // a 1024-pixel screen shows whole.
    const QSize grown = QSize(842, 534).expandedTo(window().settingsPage()->sizeHint());
    // The height is exactly 534, or the page's size hint if taller; the width may be cut to 1016
    // but never below the page's minimum.
    EXPECT_EQ(settingsSize.height(), grown.height());
    EXPECT_LE(settingsSize.width(), 1016);
    EXPECT_GE(settingsSize.width(), window().settingsPage()->minimumSizeHint().width());
    EXPECT_TRUE(window().settingsPage()->isVisible());
    for (const char* group : {"gpbRotate", "gpbResize", "gpbDateTime", "gpbWatermark", "gpbConvert"})
        EXPECT_FALSE(windowControl<QGroupBox>(group)->isChecked()) << group;
    EXPECT_EQ(value("edtWidth"), 123);
    // The window is centred on the main form: e.g. a 1000-wide form at x=100 with an 842-wide
    // window gives x = 100 + (1000-842)/2 = 179.
    const QRect main = form().geometry();
    EXPECT_EQ(window().pos(), QPoint(main.left() + (main.width() - settingsSize.width()) / 2,
                                     main.top() + (main.height() - settingsSize.height()) / 2));
    // The 26 formats first and in order, no custom entry, the newer formats after a separator;
    // each entry still stands at the index that names its extension.
    auto* formats = windowControl<QComboBox>("cmbOutFormat");
    // Index 25 holds the last of the 26 classic formats.
    EXPECT_EQ(formats->itemText(25), "ZSoft PaintBrush images (*.pcx)");
    EXPECT_EQ(formats->findText("All files (custom extension)"), -1);
    for (const char* label : {"WebP images (*.webp)", "JPEG XL images (*.jxl)"}) {
        // Each newer entry's index must map through OutputExtensionAt to the extension its label
        // names, so the extension followed by ")" appears in the label.
        formats->setCurrentIndex(formats->findText(QLatin1String(label)));
        EXPECT_TRUE(QString::fromLatin1(label).contains(imaging::OutputExtensionAt(formats->currentIndex()) + ")"))
            << label;
    }
}

}  // namespace
}  // namespace tolvane::test
