/*
 * Converts a Preset to and from INI text. Reading fills the preset's own fields from kPresetFields
 * and its step parameters from the advanced preference table, both from the same document. Writing
 * sets the marker key first, then adds the values of those two tables to a fresh document and
 * returns its bytes. The overwrite policy is stored as four flag keys, each tied through
 * PolicyFlag to a single enum member.
 */
#include "core/settings/Preset.h"

namespace tolvane::settings {

namespace {

const QString kSection = QStringLiteral("Preset");
// The marker of a preset file, with the version of its layout.
const QString kMarkerKey = QStringLiteral("Format");
// Only the presence of the marker is tested on reading; its value is written but never compared.
const QString kMarkerValue = QStringLiteral("1");

using Flag = PolicyFlag<Preset>;

// The section literal here must stay equal to kSection. The four Flag entries together store the
// single overwritePolicy member.
const SettingField<Preset> kPresetFields[] = {
    {"Preset", "Rotate", &Preset::rotate},
    {"Preset", "Resize", &Preset::resize},
    {"Preset", "DateTime", &Preset::dateTime},
    {"Preset", "Watermark", &Preset::watermark},
    {"Preset", "Convert", &Preset::convert},
    {"Preset", "Crop", &Preset::crop},
    {"Preset", "Canvas", &Preset::canvas},
    {"Preset", "OutputFolder", &Preset::outputFolder},
    {"Preset", "Query", Flag{&Preset::overwritePolicy, OverwritePolicy::Query}},
    {"Preset", "Overwrite", Flag{&Preset::overwritePolicy, OverwritePolicy::Overwrite}},
    {"Preset", "Rename", Flag{&Preset::overwritePolicy, OverwritePolicy::Rename}},
    {"Preset", "Ignore", Flag{&Preset::overwritePolicy, OverwritePolicy::Ignore}},
    {"Preset", "CollisionPattern", &Preset::collisionPattern},
    {"Preset", "WatermarkFile", &Preset::watermarkFile},
    {"Preset", "DateTimeFontFamily", &Preset::dateTimeFontFamily},
};

}  // namespace

// Any value under the marker key counts; its content is not examined.
bool IsPresetDocument(const IniDocument& document) { return document.value(kSection, kMarkerKey).has_value(); }

Preset ReadPreset(const IniDocument& document) {
    Preset preset = ReadFields(document, std::span<const SettingField<Preset>>(kPresetFields));
    // The parameters live under section Preference in the same file, so a preset file holds two
    // sections.
    preset.preferences = ReadFields(document, AdvancedPreferenceFields());
    return preset;
}

QByteArray PresetFileBytes(const Preset& preset) {
    IniDocument document;
    document.setValue(kSection, kMarkerKey, kMarkerValue);
    // The preset's own keys are set before the preference keys, so they come first in the written
    // document.
    QList<IniFile::Value> values = FieldValues(std::span<const SettingField<Preset>>(kPresetFields), preset);
    values += FieldValues(AdvancedPreferenceFields(), preset.preferences);
    for (const IniFile::Value& value : values) document.setValue(value.section, value.key, value.text);
    return document.bytes();
}

}  // namespace tolvane::settings
