#pragma once
// The run defaults that the options dialog holds and every batch run uses: section Default
// of Option.ini, plus the current skin name (Interface / Skin), which is saved with them.

#include <QString>
#include <span>

#include "core/settings/IniFile.h"
#include "core/settings/OverwritePolicy.h"
#include "core/settings/SettingFields.h"

namespace tolvane::settings {

struct RunDefaults {
    QString skin = QStringLiteral("devoir");                   // Interface/Skin; "None" for no skin
    QString outputFolder;                                      // OutputDir
    QString collisionPattern = QStringLiteral("%Name%_New");   // AutoRename
    OverwritePolicy overwritePolicy = OverwritePolicy::Query;  // Query/Overwrite/Rename/Ignore
    QString watermark;                                         // Watermark: default watermark picture
    bool autoPreview = true;                                   // Preview
    bool neverAsk = false;                                     // Nevershow: never show the format query
    QString defaultOutputExtension;                            // DefaultExtname, with its dot (".jpg")

    friend bool operator==(const RunDefaults&, const RunDefaults&) = default;
};

// The eleven stored run defaults in their read and write order: Skin, OutputDir, AutoRename,
// Query, Overwrite, Rename, Ignore, Watermark, Preview, Nevershow, DefaultExtname.
std::span<const SettingField<RunDefaults>> RunDefaultFields();

// Reads the run defaults; everything missing keeps its default.
RunDefaults LoadRunDefaults(const IniFile& file);

// Writes the eleven keys in order. Throws SettingsWriteError at a refused key.
void SaveRunDefaults(IniFile& file, const RunDefaults& defaults);

// The format query's OK: writes Default/Nevershow, then Default/DefaultExtname, nothing else.
void SaveQueryChoice(IniFile& file, bool neverAsk, const QString& defaultOutputExtension);

}  // namespace tolvane::settings
