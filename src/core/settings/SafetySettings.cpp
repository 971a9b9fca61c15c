#include "core/settings/SafetySettings.h"

#include "core/settings/IniDocument.h"

namespace tolvane::settings {

namespace {

// Both keys are booleans, so the table needs no more than a name and a member.
struct SafetyKey {
    const char* key;
    bool SafetyOptions::*member;
};

const QString kSection = QStringLiteral("Safety");
const SafetyKey kSafetyKeys[] = {
    {"Verify", &SafetyOptions::verify},
    {"KeepReplacedInTrash", &SafetyOptions::keepReplacedInTrash},
};

}  // namespace

SafetyOptions LoadSafetyOptions(const IniFile& file) {
    const IniDocument document = file.snapshot();
    SafetyOptions options;
    for (const SafetyKey& each : kSafetyKeys)
        options.*each.member = document.readBool(kSection, QLatin1String(each.key), options.*each.member);
    return options;
}

void SaveSafetyOptions(IniFile& file, const SafetyOptions& options) {
    for (const SafetyKey& each : kSafetyKeys) file.writeBool(kSection, QLatin1String(each.key), options.*each.member);
}

}  // namespace tolvane::settings
