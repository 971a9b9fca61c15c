#pragma once
// What the windows do to make a run safe to take back, in Option.ini: section Safety, whose
// keys no other section shares.
//
//   [Safety]
//   Verify=0                boolean: every written file is read back before it replaces anything
//   KeepReplacedInTrash=1   boolean: a file a run replaces goes to the desktop Trash, for undo
//
// A missing key gives the default. The command line keeps replaced files in the Trash as
// KeepReplacedInTrash says unless --trash or --no-trash is given; it verifies only with --verify.

#include "core/settings/IniFile.h"

namespace tolvane::settings {

struct SafetyOptions {
    bool verify = false;
    bool keepReplacedInTrash = true;
    bool operator==(const SafetyOptions&) const = default;
};

SafetyOptions LoadSafetyOptions(const IniFile& file);

// Writes both keys of section Safety. Throws SettingsWriteError at a refused key.
void SaveSafetyOptions(IniFile& file, const SafetyOptions& options);

}  // namespace tolvane::settings
