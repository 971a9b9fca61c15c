// The run a preset describes: only its ticked steps, and the stamp's font found by name on
// a machine whose font list differs from the one that saved it.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "core/batch/PresetSteps.h"

namespace tolvane::batch {
namespace {

TEST(PresetSteps, OnlyTheTickedStepsWithTheirParameters) {
    settings::Preset preset;
    preset.resize = preset.convert = true;
    preset.watermarkFile = "/marks/logo.png";
    preset.preferences.resizeByWidthAndHeight = false;
    preset.preferences.resizePercentage = " 40 ";
    preset.preferences.convertFormat = ".no-such-format";
    const AdvancedSteps steps = PresetSteps(preset);
    EXPECT_FALSE(steps.rotateOrMirror || steps.stamp || steps.watermark || steps.crop || steps.canvas);
    ASSERT_TRUE(steps.resize);
    EXPECT_EQ(steps.resize->mode, imaging::ops::ResizeMode::Percentage);
    EXPECT_EQ(steps.resize->percentage, 40);
    // An unknown format gives the list's first, as the window's list shows it.
    EXPECT_EQ(steps.convertExtension, ".bmp");

    preset.watermark = true;
    EXPECT_EQ(PresetSteps(preset).watermark->file, "/marks/logo.png");
}

TEST(PresetSteps, TheStampFontIsFoundByNameBeforeByPlace) {
    QStringList families = QFontDatabase::families();
    if (families.size() < 2) GTEST_SKIP() << "needs two installed font families";
    settings::Preset preset;
    preset.dateTime = true;
    const QString second = StampFontFamilyAt(1);
    preset.preferences.dateTimeFont = 0;  // another font in this list
    preset.dateTimeFontFamily = second;
    EXPECT_EQ(PresetSteps(preset).stamp->fontFamily, second);
    EXPECT_EQ(PresetStampFontPosition(preset), 1);
    // A family not installed here leaves the place to decide.
    preset.dateTimeFontFamily = "No Such Family 1234";
    EXPECT_EQ(PresetSteps(preset).stamp->fontFamily, StampFontFamilyAt(0));
}

}  // namespace
}  // namespace tolvane::batch
