// Every shipped skin shows the state of each kind of control: a disabled control looks
// unlike an enabled one, a checked box unlike an unchecked one, and a check box unlike a
// radio button. Set TOLVANE_SKIN_STATE_SHOTS to a folder to keep the pictures compared.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

#include "gui/settings/SkinEngine.h"

namespace tolvane::test {
namespace {

// name labels traces and picture files. make returns a new widget without a parent on each call,
// because draw takes it over.
struct ControlKind {
    const char* name;
    std::function<QWidget*()> make;
};

// Builds a check box or radio button in the given state; each call of the maker makes a new one.
template <typename Button>
std::function<QWidget*()> CheckableMaker(bool checked) {
    return [checked] {
        auto* button = new Button;  // no caption: the indicator alone is compared
        button->setChecked(checked);
        return button;
    };
}

// Both checkable kinds are checked here, so the disabled test also covers the look of a disabled
// indicator that is on.
const ControlKind kKinds[] = {
    {"check box", CheckableMaker<QCheckBox>(true)},
    {"radio button", CheckableMaker<QRadioButton>(true)},
    {"push button", [] { return new QPushButton(QStringLiteral("Convert")); }},
    {"line edit", [] { return new QLineEdit(QStringLiteral("photo_#")); }},
    {"spin box",
     [] {
         auto* spin = new QSpinBox;
         spin->setValue(30);
         return spin;
     }},
    {"double spin box", [] { return new QDoubleSpinBox; }},
    {"combo box",
     [] {
         auto* combo = new QComboBox;
         combo->addItem(QStringLiteral("BMP"));
         return combo;
     }},
    {"tool button",
     [] {
         auto* tool = new QToolButton;
         tool->setText(QStringLiteral("Browse..."));
         return tool;
     }},
    {"slider",
     [] {
         auto* slider = new QSlider(Qt::Horizontal);
         slider->setValue(50);
         return slider;
     }},
};

// The share of pixels that differ clearly (by more than a faint anti-aliasing step).
double ClearlyDifferentShare(const QImage& a, const QImage& b) {
    // Pictures of different sizes count as entirely different. A pixel counts as different when
    // any channel differs by more than 40 of 255. The result is a fraction, so 120 of 2400 pixels
    // gives 0.05.
    if (a.size() != b.size()) return 1.0;
    // Converting to RGB32 lets every scanline be read as QRgb values, whatever format the grab
    // produced.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 different = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int delta =
                std::max({std::abs(qRed(p[column]) - qRed(q[column])), std::abs(qGreen(p[column]) - qGreen(q[column])),
                          std::abs(qBlue(p[column]) - qBlue(q[column]))});
            if (delta > 40) ++different;
        }
    }
    // The pixel count is multiplied in 64 bits.
    return double(different) / double(qint64(x.width()) * x.height());
}

class SkinStates : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const QString skin = GetParam();
        // "None" keeps the plain look. Any other name loads that skin from the source tree, and an
        // empty return counts as success.
        if (skin != QLatin1String("None")) {
            ASSERT_TRUE(engine_.setSkinFile(QStringLiteral(TOLVANE_SOURCE_DIR "/skins/") + skin + ".mskn").isEmpty());
        }
    }
    // The control as drawn in a window of its own, at its size hint.
    QImage draw(QWidget* control, const QString& shot) {
        QWidget window;
        // Reparenting puts the control under the local window, so it is destroyed together with
        // the window when draw returns.
        control->setParent(&window);
        // A size of at least 24x16 gives even a tiny size hint enough pixels to compare.
        control->resize(std::max(control->sizeHint().width(), 24), std::max(control->sizeHint().height(), 16));
        window.resize(control->size());
        window.show();
        // Pending events are handled so that the window is shown and laid out before the grab.
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        // When the variable names a folder, each picture is saved as skin-control-state.png.
        if (const QString folder = qEnvironmentVariable("TOLVANE_SKIN_STATE_SHOTS"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(QStringLiteral("%1/%2-%3.png").arg(folder, GetParam(), shot));
        }
        return image;
    }

    gui::SkinEngine engine_;
};

TEST_P(SkinStates, DisabledControlsLookDisabled) {
    for (const ControlKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const QString name = QString::fromLatin1(kind.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        // The enabled and disabled pictures come from two separate widgets, because draw takes
        // over each one.
        const QImage enabled = draw(kind.make(), name + "-enabled");
        QWidget* control = kind.make();
        control->setEnabled(false);
        const QImage disabled = draw(control, name + "-disabled");
        // At least 5% of the pixels must differ clearly.
        EXPECT_GE(ClearlyDifferentShare(enabled, disabled), 0.05) << kind.name;
    }
}

TEST_P(SkinStates, CheckedUncheckedAndTheKindOfIndicatorShow) {
    const QImage checkedBox = draw(CheckableMaker<QCheckBox>(true)(), "check_box-checked");
    const QImage uncheckedBox = draw(CheckableMaker<QCheckBox>(false)(), "check_box-unchecked");
    const QImage checkedRadio = draw(CheckableMaker<QRadioButton>(true)(), "radio-checked");
    const QImage uncheckedRadio = draw(CheckableMaker<QRadioButton>(false)(), "radio-unchecked");
    EXPECT_GE(ClearlyDifferentShare(checkedBox, uncheckedBox), 0.05);
    EXPECT_GE(ClearlyDifferentShare(checkedRadio, uncheckedRadio), 0.05);
    // A check box is not drawn as a radio button, checked or not.
    EXPECT_GE(ClearlyDifferentShare(checkedBox, checkedRadio), 0.05);
    // The unchecked pair needs only 3%, a lower bar than the other three comparisons.
    EXPECT_GE(ClearlyDifferentShare(uncheckedBox, uncheckedRadio), 0.03);
}

// Each skin name becomes part of the test name through the name function.
INSTANTIATE_TEST_SUITE_P(EveryShippedSkin, SkinStates, testing::Values("None", "Blue", "Dark", "devoir"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tolvane::test
