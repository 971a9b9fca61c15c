#pragma once
// The remembered operation parameters of the single-mode and advanced windows: section
// Preference of Option.ini. Text values are the edit fields' text as typed; they are
// checked when a run starts, never here.

#include <QString>
#include <span>

#include "core/settings/IniFile.h"
#include "core/settings/SettingFields.h"

namespace tolvane::settings {

struct OperationPreferences {
    QString resizeWidth = QStringLiteral("800");                     // ResizeWidth
    QString resizeHeight = QStringLiteral("600");                    // ResizeHeight
    bool resizePreserveRatio = false;                                // ResizePreserveRatio
    QString resizePercentage = QStringLiteral("100");                // ResizePercentage
    bool resizeByWidthAndHeight = true;                              // ResizeMode: false = by percentage
    bool rotate = true;                                              // Roate (sic): false = mirror
    bool rotateClockwise = true;                                     // RotateClock
    QString rotateAngle = QStringLiteral("90");                      // RotateAngle, degrees
    bool mirrorHorizontal = true;                                    // MirrorHorizontal: false = vertical
    QString renamePattern = QStringLiteral("Image(*).(Extension)");  // RenamePattern (single mode only)
    int dateTimeFont = -1;                                           // DateTimeFont: font list position, -1 none
    int dateTimeColor = 255;                                         // DateTimeColor: 0x00BBGGRR, 255 is red
    QString dateTimeSize = QStringLiteral("12");                     // DateTimeSize, points
    int watermarkTransparency = 30;                                  // WatermarkTransparency: slider 0..255
    bool watermarkCenter = true;                                     // WatermarkCenter: false = custom position
    // Written after the keys above, by both windows.
    QString resizeFilter = QStringLiteral("nearest");  // ResizeFilter: nearest | smooth
    bool dateTimeFromPhoto = false;                    // DateTimeFromPhoto: stamp the photo's own date

    friend bool operator==(const OperationPreferences&, const OperationPreferences&) = default;
};

// The 17 keys of the single-mode window, in read and write order.
std::span<const SettingField<OperationPreferences>> SinglePreferenceFields();
// The 16 keys of the advanced window: the same without RenamePattern.
std::span<const SettingField<OperationPreferences>> AdvancedPreferenceFields();

OperationPreferences LoadSinglePreferences(const IniFile& file);
void SaveSinglePreferences(IniFile& file, const OperationPreferences& preferences);

// renamePattern is left at its default: the advanced window neither reads nor writes it.
OperationPreferences LoadAdvancedPreferences(const IniFile& file);
void SaveAdvancedPreferences(IniFile& file, const OperationPreferences& preferences);

}  // namespace tolvane::settings
