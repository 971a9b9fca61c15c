// presets: the presets saved in the advanced window; lists them, writes one to a file and
// stores a file as one.

#include <QJsonObject>

#include "cli/CliCommand.h"
#include "cli/run/RowLines.h"
#include "cli/run/TextOutput.h"
#include "core/settings/PresetStore.h"

namespace tolvane::cli {

namespace {

// Each preset gives one line: its name, or in JSON its name and the .ini path made from
// PresetsFolder plus the name. All lines are written to stdout in one call.
int ListPresets(bool json) {
    QString text;
    for (const QString& name : settings::PresetNames())
        text += json ? JsonLine({{"name", name}, {"file", settings::PresetsFolder() + name + QStringLiteral(".ini")}})
                     : name + QLatin1Char('\n');
    WriteText(stdout, text);
    return 0;
}

int RunPresetsCommand(const Arguments& arguments) {
    const QStringList words = arguments.positional();
    // value(0) gives an empty string when there are no words. The first test therefore covers both
    // no action and list.
    const QString action = words.value(0);
    if (words.isEmpty() || action == QLatin1String("list")) {
        if (words.size() > 1) throw UsageError("presets list takes no argument");
        return ListPresets(arguments.flag(QStringLiteral("--json")));
    }
    if (action == QLatin1String("export")) {
        // export needs exactly NAME and FILE after the action word, and ExportPreset gets them as
        // typed.
        if (words.size() != 3) throw UsageError("give presets export NAME FILE");
        settings::ExportPreset(words[1], words[2]);
        return 0;
    }
    if (action == QLatin1String("import")) {
        if (words.size() != 2 && words.size() != 3) throw UsageError("give presets import FILE [NAME]");
        // words.value(2) is empty when NAME is left out, and ImportPreset then chooses the name.
        // The name actually stored is printed either way, so a script can learn it.
        const QString name = settings::ImportPreset(words[1], words.value(2));
        WriteText(stdout, name + QLatin1Char('\n'));
        return 0;
    }
    // Any other first word is a UsageError quoting it.
    throw UsageError(QStringLiteral("presets takes list, export or import, not \"%1\"").arg(action).toStdString());
}

const CliRegistration kPresets(
    {"presets", "list, export and import the presets saved in the advanced window", false, RunPresetsCommand,
     "[list] [--json] | export NAME FILE | import FILE [NAME]",
     "Without an action, or with list, prints the name of every preset, one a line. export writes\n"
     "the preset NAME to FILE; import stores FILE as a preset named NAME (the file's name without\n"
     ".ini when left out) and prints the name; it refuses a file that is not a preset and a name\n"
     "already taken. process --preset NAME runs one.",
     [] {
         return OptionTable{{{"json"}, {}, "one JSON object per line instead", {}}};
     }});

}  // namespace

}  // namespace tolvane::cli
