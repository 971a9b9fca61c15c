#pragma once
// The user's presets on disk: one INI file per preset, NAME.ini in the presets folder of
// the user's data folder ($XDG_DATA_HOME/tolvane/presets/). A name is refused unless it is
// a safe file name on any common file system, so a name never leads outside that folder.
// Every write is atomic; nothing replaces an existing preset except a save under its name.
// Failures throw tolvane::Error with a sentence fit to show the user.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/settings/Preset.h"

namespace tolvane::settings {

// The folder presets live in, ending in '/'. Not created here.
QString PresetsFolder();

// Why `name` cannot name a preset (one sentence), or nothing when it can.
std::optional<QString> PresetNameRefusal(const QString& name);

// The names of the stored presets, sorted without regard to case.
QStringList PresetNames();
bool PresetExists(const QString& name);

Preset LoadPreset(const QString& name);
// Creates or replaces the preset `name`.
void SavePreset(const QString& name, const Preset& preset);
// Refused when `from` does not exist or `to` already does.
void RenamePreset(const QString& from, const QString& to);
void DeletePreset(const QString& name);

// Writes the preset's file to `file` (replacing what is there).
void ExportPreset(const QString& name, const QString& file);
// The name a preset file is imported under by default: its file name without ".ini".
QString PresetNameFromFile(const QString& file);
// Stores the preset file `file` as the preset `name` (PresetNameFromFile when empty);
// refuses a file that is not a preset and a name already taken. Returns the name used.
QString ImportPreset(const QString& file, const QString& name = {});

}  // namespace tolvane::settings
