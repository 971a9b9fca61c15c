#pragma once
// The version text shown in the main window's title: General/Version, never written.

#include <QString>

#include "core/settings/IniFile.h"

namespace tolvane::settings {

inline constexpr const char* kDefaultVersionText = "1.8";

// General/Version, "1.8" when missing.
QString ReadVersionText(const IniFile& file);

}  // namespace tolvane::settings
