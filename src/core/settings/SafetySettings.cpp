/*
 * Loads and saves the two boolean keys of section Safety through one table of key names and
 * SafetyOptions members, so reading and writing always walk the same keys in the same order.
 */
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
    // Each read passes the member's current value as the fallback, so a missing key keeps the
    // default from SafetyOptions{}: Verify stays false and KeepReplacedInTrash stays true.
    for (const SafetyKey& each : kSafetyKeys)
        options.*each.member = document.readBool(kSection, QLatin1String(each.key), options.*each.member);
    return options;
}

void SaveSafetyOptions(IniFile& file, const SafetyOptions& options) {
    QList<IniFile::Value> values;
    for (const SafetyKey& each : kSafetyKeys)
        values.append({kSection, QLatin1String(each.key), IniFlagText(options.*each.member)});
    // Both keys go out together in a single writeValues call.
    file.writeValues(values);
}

}  // namespace tolvane::settings
