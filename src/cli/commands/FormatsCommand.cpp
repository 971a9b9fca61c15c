// formats: the extensions tolvane-cli reads and writes, as the one format table gives them.

#include <QJsonObject>

#include "cli/CliCommand.h"
#include "cli/run/RowLines.h"
#include "cli/run/TextOutput.h"
#include "core/imaging/FormatTable.h"
#include "core/imaging/OutputFormats.h"

namespace tolvane::cli {

namespace {

// Only --json is accepted after the command name. Any positional word is a UsageError quoting the
// first one.
int RunFormatsCommand(const Arguments& arguments) {
    if (!arguments.positional().isEmpty())
        throw UsageError(
            QStringLiteral("formats takes no argument, not \"%1\"").arg(arguments.positional().first()).toStdString());
    const bool json = arguments.flag(QStringLiteral("--json"));
    QString text;
    // The table's entries are read in their own order, one line each. Reading comes from the
    // entry's reader kind. Writing is looked up separately in the output format list, so an
    // extension can be marked read, write, both or neither.
    for (const imaging::FormatEntry& entry : imaging::FormatTable()) {
        const QString extension = QLatin1String(entry.extension);
        const bool reads = entry.reader != imaging::ReaderKind::None;
        const int output = imaging::OutputFormatIndexOf(extension);
        // A negative index means the extension is not written. Then there is no label, and the
        // written-as column is empty.
        const imaging::OutputFormat* listed = output >= 0 ? imaging::OutputFormatAt(output) : nullptr;
        const QString written = listed ? QLatin1String(listed->label) : QString();
        // A null mimeType becomes an empty string. It prints as - in the text form and as "" in
        // JSON.
        const QString mime = entry.mimeType ? QLatin1String(entry.mimeType) : QString();
        if (json) {
            text += JsonLine({{"extension", extension},
                              {"read", reads},
                              {"write", output >= 0},
                              {"mimeType", mime},
                              {"writtenAs", written}});
        } else {
            // For example, an extension with a reader but no output index gives read, and one with
            // neither gives -. Every text line therefore keeps four tab-separated columns, the
            // last possibly empty.
            const QString modes = reads && output >= 0 ? QStringLiteral("read,write")
                                  : reads              ? QStringLiteral("read")
                                  : output >= 0        ? QStringLiteral("write")
                                                       : QStringLiteral("-");
            text += QStringLiteral("%1\t%2\t%3\t%4\n")
                        .arg(extension, modes, mime.isEmpty() ? QStringLiteral("-") : mime, written);
        }
    }
    // All lines are gathered first and written to stdout in one call.
    WriteText(stdout, text);
    return 0;
}

const CliRegistration kFormats(
    {"formats", "list the extensions that are read and written", false, RunFormatsCommand, "[--json]",
     "Prints EXTENSION<TAB>MODES<TAB>MIME<TAB>WRITTEN AS for every extension known, MODES being\n"
     "read, write or read,write, WRITTEN AS the output format list's line for it. --format and\n"
     "--default-format take any extension marked write, with or without its dot.",
     [] {
         return OptionTable{{{"json"}, {}, "one JSON object per line instead", {}}};
     }});

}  // namespace

}  // namespace tolvane::cli
