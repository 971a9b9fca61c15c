/*
 * Builds the two key tables through which the single-mode and advanced windows load and save their
 * remembered operation parameters, and wraps ReadFields and WriteFields around them. Each entry
 * pairs a key from the parameters table with an OperationPreferences member under section
 * Preference. The advanced table is derived from the single one by dropping RenamePattern. Both
 * tables therefore share one order, and an entry added to the single table also appears in the
 * advanced one.
 */
#include "core/settings/Preferences.h"

#include <vector>

namespace tolvane::settings {

namespace {

using P = OperationPreferences;
using namespace parameters;

// A remembered parameter: its key from the table, its value in this member.
template <class Member>
SettingField<P> Kept(const OperationParameter& parameter, Member P::*member) {
    // The section is fixed, and the key comes from the parameter table, so changing a settingsKey
    // there changes which key existing files are read from. The Member template lets one helper
    // bind QString, bool and int members alike.
    return {"Preference", parameter.settingsKey, member};
}

// The single-mode window's keys, in the order both windows read and write them; the keys
// added later come last, so that a file written before them reads as it did.
const SettingField<P> kSinglePreferenceFields[] = {
    Kept(kResizeWidth, &P::resizeWidth),
    Kept(kResizeHeight, &P::resizeHeight),
    Kept(kResizeKeepRatio, &P::resizePreserveRatio),
    Kept(kResizePercentage, &P::resizePercentage),
    Kept(kResizeByWidthAndHeight, &P::resizeByWidthAndHeight),
    Kept(kRotate, &P::rotate),
    Kept(kRotateClockwise, &P::rotateClockwise),
    Kept(kRotateAngle, &P::rotateAngle),
    Kept(kMirrorHorizontal, &P::mirrorHorizontal),
    Kept(kRenamePattern, &P::renamePattern),
    Kept(kStampFont, &P::dateTimeFont),
    Kept(kStampColor, &P::dateTimeColor),
    Kept(kStampSize, &P::dateTimeSize),
    Kept(kWatermarkWeight, &P::watermarkTransparency),
    Kept(kWatermarkCenter, &P::watermarkCenter),
    Kept(kResizeFilter, &P::resizeFilter),
    Kept(kStampFromPhoto, &P::dateTimeFromPhoto),
    Kept(kStampX, &P::dateTimeX),
    Kept(kStampY, &P::dateTimeY),
    Kept(kWatermarkX, &P::watermarkX),
    Kept(kWatermarkY, &P::watermarkY),
    Kept(kConvertFormat, &P::convertFormat),
    Kept(kResizeBoxMode, &P::resizeBoxMode),
    Kept(kResizeSide, &P::resizeSide),
    Kept(kResizeShrinkOnly, &P::resizeShrinkOnly),
    Kept(kStampAnchor, &P::dateTimeAnchor),
    Kept(kStampMargin, &P::dateTimeMargin),
    Kept(kWatermarkAnchor, &P::watermarkAnchor),
    Kept(kWatermarkMargin, &P::watermarkMargin),
    Kept(kWatermarkScale, &P::watermarkScale),
    Kept(kWatermarkTile, &P::watermarkTile),
    Kept(kWatermarkSpacing, &P::watermarkSpacing),
    Kept(kCropMode, &P::cropMode),
    Kept(kCropX, &P::cropX),
    Kept(kCropY, &P::cropY),
    Kept(kCropWidth, &P::cropWidth),
    Kept(kCropHeight, &P::cropHeight),
    Kept(kCropRatio, &P::cropRatio),
    Kept(kCropAnchor, &P::cropAnchor),
    Kept(kCanvasMode, &P::canvasMode),
    Kept(kCanvasWidth, &P::canvasWidth),
    Kept(kCanvasHeight, &P::canvasHeight),
    Kept(kCanvasRatio, &P::canvasRatio),
    Kept(kCanvasColor, &P::canvasColor),
    Kept(kCanvasAnchor, &P::canvasAnchor),
    Kept(kCropTolerance, &P::cropTolerance),
};

// The advanced window's: the same without RenamePattern.
const std::vector<SettingField<P>> kAdvancedPreferenceFields = [] {
    // Built once during static initialization, from the single table defined above it in this
    // file, which is therefore already filled. Keys are compared as text with qstrcmp, and the
    // remaining entries keep their order.
    std::vector<SettingField<P>> fields;
    for (const SettingField<P>& field : kSinglePreferenceFields)
        if (qstrcmp(field.key, kRenamePattern.settingsKey) != 0) fields.push_back(field);
    return fields;
}();

}  // namespace

// Both spans view tables with static storage, so callers may keep them for the life of the
// program.
std::span<const SettingField<P>> SinglePreferenceFields() { return kSinglePreferenceFields; }
std::span<const SettingField<P>> AdvancedPreferenceFields() { return kAdvancedPreferenceFields; }

// Reads from a snapshot of the file, not from the IniFile itself.
P LoadSinglePreferences(const IniFile& file) { return ReadFields(file.snapshot(), SinglePreferenceFields()); }

void SaveSinglePreferences(IniFile& file, const P& preferences) {
    WriteFields(file, SinglePreferenceFields(), preferences);
}

// renamePattern has no entry in this table, so it keeps its initializer.
P LoadAdvancedPreferences(const IniFile& file) { return ReadFields(file.snapshot(), AdvancedPreferenceFields()); }

// The RenamePattern key is not in this table, so an advanced save leaves the single-mode window's
// pattern in the file as it was.
void SaveAdvancedPreferences(IniFile& file, const P& preferences) {
    WriteFields(file, AdvancedPreferenceFields(), preferences);
}

}  // namespace tolvane::settings
