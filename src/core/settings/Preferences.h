#pragma once
// The remembered operation parameters of the single-mode and advanced windows: section
// Preference of Option.ini, keys and defaults from the parameter table. Text values are
// the edit fields' text as typed; they are checked when a run starts, never here.

#include <QString>
#include <span>

#include "core/settings/IniFile.h"
#include "core/settings/OperationParameters.h"
#include "core/settings/SettingFields.h"

namespace tolvane::settings {

struct OperationPreferences {
    QString resizeWidth = parameters::kResizeWidth.defaultValue();
    QString resizeHeight = parameters::kResizeHeight.defaultValue();
    bool resizePreserveRatio = parameters::kResizeKeepRatio.defaultFlag();
    QString resizePercentage = parameters::kResizePercentage.defaultValue();
    bool resizeByWidthAndHeight = parameters::kResizeByWidthAndHeight.defaultFlag();  // false = by percentage
    bool rotate = parameters::kRotate.defaultFlag();                                  // false = mirror
    bool rotateClockwise = parameters::kRotateClockwise.defaultFlag();
    QString rotateAngle = parameters::kRotateAngle.defaultValue();              // degrees
    bool mirrorHorizontal = parameters::kMirrorHorizontal.defaultFlag();        // false = vertical
    QString renamePattern = parameters::kRenamePattern.defaultValue();          // single mode only
    int dateTimeFont = parameters::kStampFont.defaultInteger();                 // font list position, -1 none
    int dateTimeColor = parameters::kStampColor.defaultInteger();               // 0x00BBGGRR, 255 is red
    QString dateTimeSize = parameters::kStampSize.defaultValue();               // points
    int watermarkTransparency = parameters::kWatermarkWeight.defaultInteger();  // slider 0..255
    bool watermarkCenter = parameters::kWatermarkCenter.defaultFlag();          // false = custom position
    // Written after the keys above, by both windows.
    QString resizeFilter = parameters::kResizeFilter.defaultValue();     // nearest | smooth
    bool dateTimeFromPhoto = parameters::kStampFromPhoto.defaultFlag();  // stamp the photo's own date
    int dateTimeX = parameters::kStampX.defaultInteger();
    int dateTimeY = parameters::kStampY.defaultInteger();
    int watermarkX = parameters::kWatermarkX.defaultInteger();
    int watermarkY = parameters::kWatermarkY.defaultInteger();
    QString convertFormat = parameters::kConvertFormat.defaultValue();  // an extension with its dot; "" custom
    QString resizeBoxMode = parameters::kResizeBoxMode.defaultValue();  // fit | long | short | fill; "" none
    QString resizeSide = parameters::kResizeSide.defaultValue();
    QString resizeShrinkOnly = parameters::kResizeShrinkOnly.defaultValue();  // "1", "0", "" the mode's default
    QString dateTimeAnchor = parameters::kStampAnchor.defaultValue();         // custom, top-left, ...
    QString dateTimeMargin = parameters::kStampMargin.defaultValue();         // "12" or "2%"
    QString watermarkAnchor = parameters::kWatermarkAnchor.defaultValue();
    QString watermarkMargin = parameters::kWatermarkMargin.defaultValue();
    int watermarkScale = parameters::kWatermarkScale.defaultInteger();  // percent of the width, 0 own size
    bool watermarkTile = parameters::kWatermarkTile.defaultFlag();
    int watermarkSpacing = parameters::kWatermarkSpacing.defaultInteger();
    QString cropMode = parameters::kCropMode.defaultValue();  // rect | ratio | size
    int cropX = parameters::kCropX.defaultInteger();
    int cropY = parameters::kCropY.defaultInteger();
    int cropWidth = parameters::kCropWidth.defaultInteger();
    int cropHeight = parameters::kCropHeight.defaultInteger();
    QString cropRatio = parameters::kCropRatio.defaultValue();  // "3:2"
    QString cropAnchor = parameters::kCropAnchor.defaultValue();
    QString canvasMode = parameters::kCanvasMode.defaultValue();  // size | ratio
    int canvasWidth = parameters::kCanvasWidth.defaultInteger();
    int canvasHeight = parameters::kCanvasHeight.defaultInteger();
    QString canvasRatio = parameters::kCanvasRatio.defaultValue();
    QString canvasColor = parameters::kCanvasColor.defaultValue();  // RRGGBB
    QString canvasAnchor = parameters::kCanvasAnchor.defaultValue();
    int cropTolerance = parameters::kCropTolerance.defaultInteger();  // trim: 0..255 per channel

    friend bool operator==(const OperationPreferences&, const OperationPreferences&) = default;
};

// The 46 keys of the single-mode window, in read and write order.
std::span<const SettingField<OperationPreferences>> SinglePreferenceFields();
// The 45 keys of the advanced window: the same without RenamePattern.
std::span<const SettingField<OperationPreferences>> AdvancedPreferenceFields();

OperationPreferences LoadSinglePreferences(const IniFile& file);
void SaveSinglePreferences(IniFile& file, const OperationPreferences& preferences);

// renamePattern is left at its default: the advanced window neither reads nor writes it.
OperationPreferences LoadAdvancedPreferences(const IniFile& file);
void SaveAdvancedPreferences(IniFile& file, const OperationPreferences& preferences);

}  // namespace tolvane::settings
