#pragma once
// A preset: a named set of the advanced window's settings that a user keeps and reuses. It
// holds what that window's run uses: which steps are ticked, the steps' parameters (the
// advanced keys of section Preference, read and written through the same table as
// Option.ini) and the output options the window shows. Stored as a small INI file whose
// section Preset marks it as one; keys added later read as their defaults from files
// written before them.

#include <QByteArray>
#include <QString>

#include "core/settings/IniDocument.h"
#include "core/settings/OverwritePolicy.h"
#include "core/settings/Preferences.h"

namespace tolvane::settings {

struct Preset {
    // The ticked steps.
    bool rotate = false;
    bool crop = false;
    bool resize = false;
    bool canvas = false;
    bool dateTime = false;
    bool watermark = false;
    bool convert = false;
    // The output options of the window.
    QString outputFolder;
    OverwritePolicy overwritePolicy = OverwritePolicy::Query;
    QString collisionPattern = QStringLiteral("%Name%_New");
    QString watermarkFile;
    // The stamp's font by name: preferences.dateTimeFont is a place in this machine's font
    // list, which means another font on another machine. Empty: the place decides.
    QString dateTimeFontFamily;
    // The steps' parameters; renamePattern is not part of a preset.
    OperationPreferences preferences;

    friend bool operator==(const Preset&, const Preset&) = default;
};

// Whether `document` is a preset (it has the Preset section's marker key).
bool IsPresetDocument(const IniDocument& document);

// Reads a preset; missing keys give their defaults. The caller checks IsPresetDocument.
Preset ReadPreset(const IniDocument& document);

// The whole text of a preset file.
QByteArray PresetFileBytes(const Preset& preset);

}  // namespace tolvane::settings
