/*
 * Maps RunDefaults onto eleven keys, Skin under section Interface and the rest under Default, and
 * loads and saves them through ReadFields and WriteFields. The overwrite policy takes four flag
 * keys, each tied through PolicyFlag to the one enum member. SaveQueryChoice writes two keys
 * directly and leaves every other key as it is.
 */
#include "core/settings/RunDefaults.h"

namespace tolvane::settings {

namespace {

using Flag = PolicyFlag<RunDefaults>;

// This order is the read and write order that the header lists. Only Skin sits under Interface.
const SettingField<RunDefaults> kRunDefaultFields[] = {
    {"Interface", "Skin", &RunDefaults::skin},
    {"Default", "OutputDir", &RunDefaults::outputFolder},
    {"Default", "AutoRename", &RunDefaults::collisionPattern},
    {"Default", "Query", Flag{&RunDefaults::overwritePolicy, OverwritePolicy::Query}},
    {"Default", "Overwrite", Flag{&RunDefaults::overwritePolicy, OverwritePolicy::Overwrite}},
    {"Default", "Rename", Flag{&RunDefaults::overwritePolicy, OverwritePolicy::Rename}},
    {"Default", "Ignore", Flag{&RunDefaults::overwritePolicy, OverwritePolicy::Ignore}},
    {"Default", "Watermark", &RunDefaults::watermark},
    {"Default", "Preview", &RunDefaults::autoPreview},
    {"Default", "Nevershow", &RunDefaults::neverAsk},
    {"Default", "DefaultExtname", &RunDefaults::defaultOutputExtension},
};

}  // namespace

std::span<const SettingField<RunDefaults>> RunDefaultFields() { return kRunDefaultFields; }

RunDefaults LoadRunDefaults(const IniFile& file) { return ReadFields(file.snapshot(), RunDefaultFields()); }

void SaveRunDefaults(IniFile& file, const RunDefaults& defaults) { WriteFields(file, RunDefaultFields(), defaults); }

void SaveQueryChoice(IniFile& file, bool neverAsk, const QString& defaultOutputExtension) {
    // Both keys go to the file in a single writeValues call; IniFlagText turns neverAsk into the
    // flag text the file uses.
    file.writeValues({{QStringLiteral("Default"), QStringLiteral("Nevershow"), IniFlagText(neverAsk)},
                      {QStringLiteral("Default"), QStringLiteral("DefaultExtname"), defaultOutputExtension}});
}

}  // namespace tolvane::settings
