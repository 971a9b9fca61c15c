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

// Crop and canvas read as the advanced window's fields read them; a ratio or colour that is
// none stays one the run refuses rather than becoming a guess.
TEST(PresetSteps, CropAndCanvasReadAsTheWindowReadsThem) {
    settings::Preset preset;
    preset.crop = preset.canvas = true;
    preset.preferences.cropMode = "trim";
    preset.preferences.cropTolerance = 900;  // past its field's range: kept to it
    preset.preferences.canvasMode = "size";
    preset.preferences.canvasWidth = 640;
    preset.preferences.canvasColor = "00ff80";
    preset.preferences.canvasAnchor = "bottom-right";
    AdvancedSteps steps = PresetSteps(preset);
    ASSERT_TRUE(steps.crop && steps.canvas);
    EXPECT_EQ(steps.crop->mode, imaging::ops::CropMode::Trim);
    EXPECT_EQ(steps.crop->tolerance, 255);
    EXPECT_EQ(steps.canvas->mode, imaging::ops::CanvasMode::Size);
    EXPECT_EQ(steps.canvas->width, 640);
    EXPECT_EQ(steps.canvas->colour, QColor(0, 255, 128));
    EXPECT_EQ(steps.canvas->anchor, imaging::ops::Anchor::BottomRight);

    preset.preferences.cropMode = "ratio";
    preset.preferences.cropRatio = "wide";
    preset.preferences.canvasColor = "blue";
    steps = PresetSteps(preset);
    EXPECT_TRUE(imaging::ops::CropRefusal(*steps.crop));
    EXPECT_TRUE(imaging::ops::CanvasRefusal(*steps.canvas));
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
