#include "core/settings/Preferences.h"

namespace tolvane::settings {

namespace {

using P = OperationPreferences;

// The single-mode window's keys, in the order both windows read and write them.
const SettingField<P> kSinglePreferenceFields[] = {
    {"Preference", "ResizeWidth", &P::resizeWidth},
    {"Preference", "ResizeHeight", &P::resizeHeight},
    {"Preference", "ResizePreserveRatio", &P::resizePreserveRatio},
    {"Preference", "ResizePercentage", &P::resizePercentage},
    {"Preference", "ResizeMode", &P::resizeByWidthAndHeight},
    {"Preference", "Roate", &P::rotate},  // the stored key is spelled this way
    {"Preference", "RotateClock", &P::rotateClockwise},
    {"Preference", "RotateAngle", &P::rotateAngle},
    {"Preference", "MirrorHorizontal", &P::mirrorHorizontal},
    {"Preference", "RenamePattern", &P::renamePattern},
    {"Preference", "DateTimeFont", &P::dateTimeFont},
    {"Preference", "DateTimeColor", &P::dateTimeColor},
    {"Preference", "DateTimeSize", &P::dateTimeSize},
    {"Preference", "WatermarkTransparency", &P::watermarkTransparency},
    {"Preference", "WatermarkCenter", &P::watermarkCenter},
    {"Preference", "ResizeFilter", &P::resizeFilter},
    {"Preference", "DateTimeFromPhoto", &P::dateTimeFromPhoto},
};

// The advanced window's: the same without RenamePattern.
const SettingField<P> kAdvancedPreferenceFields[] = {
    {"Preference", "ResizeWidth", &P::resizeWidth},
    {"Preference", "ResizeHeight", &P::resizeHeight},
    {"Preference", "ResizePreserveRatio", &P::resizePreserveRatio},
    {"Preference", "ResizePercentage", &P::resizePercentage},
    {"Preference", "ResizeMode", &P::resizeByWidthAndHeight},
    {"Preference", "Roate", &P::rotate},
    {"Preference", "RotateClock", &P::rotateClockwise},
    {"Preference", "RotateAngle", &P::rotateAngle},
    {"Preference", "MirrorHorizontal", &P::mirrorHorizontal},
    {"Preference", "DateTimeFont", &P::dateTimeFont},
    {"Preference", "DateTimeColor", &P::dateTimeColor},
    {"Preference", "DateTimeSize", &P::dateTimeSize},
    {"Preference", "WatermarkTransparency", &P::watermarkTransparency},
    {"Preference", "WatermarkCenter", &P::watermarkCenter},
    {"Preference", "ResizeFilter", &P::resizeFilter},
    {"Preference", "DateTimeFromPhoto", &P::dateTimeFromPhoto},
};

}  // namespace

std::span<const SettingField<P>> SinglePreferenceFields() { return kSinglePreferenceFields; }
std::span<const SettingField<P>> AdvancedPreferenceFields() { return kAdvancedPreferenceFields; }

P LoadSinglePreferences(const IniFile& file) { return ReadFields(file.snapshot(), SinglePreferenceFields()); }

void SaveSinglePreferences(IniFile& file, const P& preferences) {
    WriteFields(file, SinglePreferenceFields(), preferences);
}

P LoadAdvancedPreferences(const IniFile& file) { return ReadFields(file.snapshot(), AdvancedPreferenceFields()); }

void SaveAdvancedPreferences(IniFile& file, const P& preferences) {
    WriteFields(file, AdvancedPreferenceFields(), preferences);
}

}  // namespace tolvane::settings
