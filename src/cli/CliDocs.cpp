/*
 * Builds the program help, each command's help, the bash and zsh completion scripts and the roff
 * man page, all from one list of CliCommand. Every generator first sorts the commands by name and
 * gets each one's options through TableOf, so a command without an options function simply shows
 * none. The help text and the zsh script add the built-in kHelpOption to each table, the bash
 * script adds the bare word "--help", and the man page lists only the table's own options. Option
 * spellings follow one rule everywhere: a one-letter name takes one dash, the others two. Text
 * placed inside roff or inside zsh single quotes is first escaped by Roff or ZshQuoted.
 */
#include "cli/CliDocs.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/imaging/OutputFormats.h"

namespace tolvane::cli {

namespace {

// Option titles fill a 28-character column, and descriptions wrap within the remaining 72
// characters of a 100-character line.
constexpr int kOptionColumn = 28;
constexpr int kLineWidth = 100;

// The list is taken by value and sorted, so the caller's list keeps its registration order.
QList<CliCommand> SortedByName(QList<CliCommand> commands) {
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    return commands;
}

OptionTable TableOf(const CliCommand& command) { return command.options ? command.options() : OptionTable{}; }

// "-o, --output DIR": a one-letter name takes one dash, the others two.
QString OptionTitle(const OptionSpec& spec) {
    QStringList names;
    for (const QString& name : spec.names)
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    // Sorting by length puts the short spelling first, so {"output", "o"} becomes "-o, --output
    // DIR". std::sort is not stable, so names of equal length may come out in any order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    return names.join(QStringLiteral(", ")) +
           (spec.valueName.isEmpty() ? QString() : QLatin1Char(' ') + spec.valueName);
}

// Breaks the text greedily at spaces. A word longer than `width` gets a line of its own and is
// never split, and text with no words gives no lines. With width 10, "aaaa bbbb cccc" becomes
// "aaaa bbbb" and "cccc", because adding the third word would make 14 characters.
QStringList Wrapped(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// This option is shown by the help text and the zsh script but is not part of any command's table.
// It has no value name, so no value is completed for it.
const OptionSpec kHelpOption{{"help", "h"}, {}, "show this help", {}};

QString OptionHelpLines(const OptionTable& table) {
    QString text;
    for (const OptionSpec& spec : Joined(table, {kHelpOption})) {
        const QString title = QStringLiteral("  ") + OptionTitle(spec);
        const QStringList lines = Wrapped(spec.description, kLineWidth - kOptionColumn);
        const QString indent(kOptionColumn, QLatin1Char(' '));
        // A title shorter than the column is padded, so its description starts on the same line;
        // for example, "  -o, --output DIR" (18 characters) is padded to 28. A title of 28
        // characters or more is followed by a line break, and the description starts on the next
        // line at the column.
        text += title.size() < kOptionColumn ? title.leftJustified(kOptionColumn) : title + QLatin1Char('\n') + indent;
        // An empty description still adds the newline, so the option appears as a title alone.
        text += lines.join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
    }
    return text;
}

// Roff text: backslashes, dashes and a leading dot or quote made literal.
QString Roff(QString text) {
    // Backslashes are escaped first; otherwise the backslashes added by the next two steps would
    // be escaped again.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A line starting with a dot or an apostrophe would be read by roff as a request. The
    // zero-width \& in front keeps it as text, and the multiline option applies this to every
    // line, not just the first.
    text.replace(QRegularExpression(QStringLiteral("^([.'])"), QRegularExpression::MultilineOption),
                 QStringLiteral("\\&\\1"));
    return text;
}

// Each zsh spec is a single-quoted string of the form 'option[description]:message:action'.
// Brackets become parentheses so they cannot close the description, colons are escaped so they do
// not start a new field, and a quote is written as close-quote, escaped quote, reopen-quote.
QString ZshQuoted(QString text) {
    text.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
    text.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return text;
}

}  // namespace

// Names are padded to 10 characters so the summaries line up; a longer name pushes its summary to
// the right.
QString ProgramHelp(const QList<CliCommand>& commands) {
    QString text = QStringLiteral(
        "Usage: tolvane-cli <command> [options] [FILE...]\n"
        "       tolvane-cli --help | <command> --help | --version\n"
        "       tolvane-cli --completion bash|zsh | --man\n\n"
        "Commands:\n");
    for (const CliCommand& command : SortedByName(commands))
        text += QStringLiteral("  ") + command.name.leftJustified(10) + QLatin1Char(' ') + command.summary +
                QLatin1Char('\n');
    return text;
}

QString CommandHelp(const CliCommand& command) {
    return QStringLiteral("Usage: tolvane-cli %1 %2\n%3\n\nOptions:\n%4")
        .arg(command.name, command.synopsis, command.description, OptionHelpLines(TableOf(command)));
}

namespace {

// The words a value may be, by what the value is: its listed choices, an output extension
// (the format names, without their dots), a folder, or a file; nothing for a number or a
// pattern, where file names would only mislead.
enum class ValueKind { Choices, Extension, Folder, File, Other };

// Listed choices take precedence over the value name. The value names are matched exactly, case
// included, and any other name falls to Other.
ValueKind KindOf(const OptionSpec& spec) {
    if (!spec.choices.isEmpty()) return ValueKind::Choices;
    if (spec.valueName == QLatin1String("EXT")) return ValueKind::Extension;
    if (spec.valueName == QLatin1String("DIR") || spec.valueName == QLatin1String("FOLDER")) return ValueKind::Folder;
    if (spec.valueName == QLatin1String("FILE") || spec.valueName == QLatin1String("PATH") ||
        spec.valueName == QLatin1String("PACKAGE"))
        return ValueKind::File;
    return ValueKind::Other;
}

// Each extension is taken to start with its dot, which +1 skips: ".png" gives "png". Formats
// without an extension are left out, and a name present in both tables is listed once.
QStringList OutputExtensionNames() {
    QStringList names;
    for (const auto table : {imaging::OutputFormatTable(), imaging::AddedOutputFormatTable()})
        for (const imaging::OutputFormat& format : table)
            if (format.extension[0] != '\0') names << QString::fromLatin1(format.extension + 1);
    names.removeDuplicates();
    return names;
}

// Each case yields one bash statement that fills COMPREPLY. Other leaves the reply empty, so no
// file names are offered for a number or a pattern.
QString BashValueWords(const OptionSpec& spec) {
    switch (KindOf(spec)) {
        case ValueKind::Choices:
            return QStringLiteral("COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))").arg(spec.choices.join(' '));
        case ValueKind::Extension:
            return QStringLiteral("COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))").arg(OutputExtensionNames().join(' '));
        case ValueKind::Folder:
            return QStringLiteral("COMPREPLY=($(compgen -d -- \"$cur\"))");
        case ValueKind::File:
            return QStringLiteral("COMPREPLY=($(compgen -f -- \"$cur\"))");
        case ValueKind::Other:
            break;
    }
    return QStringLiteral("COMPREPLY=()");
}

// Other returns a single space, which zsh's _arguments takes as an action that offers nothing.
QString ZshValueAction(const OptionSpec& spec) {
    switch (KindOf(spec)) {
        case ValueKind::Choices:
            return QStringLiteral("(%1)").arg(spec.choices.join(' '));
        case ValueKind::Extension:
            return QStringLiteral("(%1)").arg(OutputExtensionNames().join(' '));
        case ValueKind::Folder:
            return QStringLiteral("_directories");
        case ValueKind::File:
            return QStringLiteral("_files");
        case ValueKind::Other:
            break;
    }
    return QStringLiteral(" ");
}

}  // namespace

// At the first word, only the command names and the two global flags are offered. Each command's
// arm sets its option words and, by way of an inner case on the previous word, completes an
// option's value and returns. Outside those arms, a word starting with a dash completes to option
// names and any other word to file names.
QString BashCompletion(const QList<CliCommand>& commands) {
    QStringList names;
    QString cases;
    for (const CliCommand& command : SortedByName(commands)) {
        names << command.name;
        QStringList options{QStringLiteral("--help")};
        QString valueCases;
        for (const OptionSpec& spec : TableOf(command)) {
            QStringList spelled;
            for (const QString& name : spec.names)
                spelled << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            options << spelled;
            // A flag that takes no value gets no arm in the inner case, so the word after it
            // completes as usual.
            if (spec.valueName.isEmpty()) continue;
            const QString words = BashValueWords(spec);
            // All of an option's spellings share one arm, for example "-o|--output) ...".
            valueCases +=
                QStringLiteral("                %1) %2; return ;;\n").arg(spelled.join(QLatin1Char('|')), words);
        }
        cases += QStringLiteral(
                     "        %1)\n            options=\"%2\"\n            case \"$prev\" in\n%3            esac\n"
                     "            ;;\n")
                     .arg(command.name, options.join(QLatin1Char(' ')), valueCases);
    }
    return QStringLiteral(
               "# bash completion for tolvane-cli (generated by tolvane-cli --completion bash)\n"
               "_tolvane_cli() {\n"
               "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\" options=\"\"\n"
               "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
               "        COMPREPLY=($(compgen -W \"%1 --help --version\" -- \"$cur\"))\n"
               "        return\n"
               "    fi\n"
               "    case \"${COMP_WORDS[1]}\" in\n"
               "%2"
               "    esac\n"
               "    if [[ \"$cur\" == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
               "    else\n"
               "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
               "    fi\n"
               "}\n"
               "complete -o filenames -F _tolvane_cli tolvane-cli\n")
        .arg(names.join(QLatin1Char(' ')), cases);
}

// The command list feeds _describe with name:summary pairs. Each command gets one _arguments spec
// for each spelling of each option, plus '*:file:_files' for the remaining words. In the script,
// `shift words` and the decrement of CURRENT drop the command name, so _arguments sees only the
// command's own words.
QString ZshCompletion(const QList<CliCommand>& commands) {
    QString list;
    QString cases;
    for (const CliCommand& command : SortedByName(commands)) {
        list += QStringLiteral("        '%1:%2'\n").arg(command.name, ZshQuoted(command.summary));
        QString specs;
        for (const OptionSpec& spec : Joined(TableOf(command), {kHelpOption})) {
            for (const QString& name : spec.names) {
                const QString dashed = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
                QString value;
                // A flag that takes no value gets no ":message:action" fields.
                if (!spec.valueName.isEmpty())
                    value = QStringLiteral(":%1:%2").arg(ZshQuoted(spec.valueName), ZshValueAction(spec));
                specs +=
                    QStringLiteral(" \\\n                '%1[%2]%3'").arg(dashed, ZshQuoted(spec.description), value);
            }
        }
        cases += QStringLiteral(
                     "        %1)\n            _arguments%2 \\\n                '*:file:_files'\n            ;;\n")
                     .arg(command.name, specs);
    }
    return QStringLiteral(
               "#compdef tolvane-cli\n"
               "# zsh completion for tolvane-cli (generated by tolvane-cli --completion zsh)\n"
               "_tolvane_cli() {\n"
               "    local -a commands\n"
               "    commands=(\n%1    )\n"
               "    if (( CURRENT == 2 )); then\n"
               "        _describe 'command' commands\n"
               "        return\n"
               "    fi\n"
               "    shift words\n"
               "    (( CURRENT-- ))\n"
               "    case $words[1] in\n%2    esac\n"
               "}\n"
               "_tolvane_cli \"$@\"\n")
        .arg(list, cases);
}

// The version is escaped with Roff before it goes into the .TH line. Double quotes in a synopsis
// become \(dq because the synopsis sits inside the quoted .SS argument, and blank lines in a
// description become .PP paragraph breaks.
QString ManPage(const QList<CliCommand>& commands, const QString& version) {
    QString text = QStringLiteral(
                       ".TH TOLVANE\\-CLI 1 \"\" \"tolvane\\-cli %1\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "tolvane\\-cli \\- process many image files in one go\n"
                       ".SH SYNOPSIS\n"
                       ".B tolvane\\-cli\n"
                       "\\fIcommand\\fR [\\fIoptions\\fR] [\\fIFILE\\fR...]\n"
                       ".SH COMMANDS\n")
                       .arg(Roff(version));
    for (const CliCommand& command : SortedByName(commands)) {
        text += QStringLiteral(".SS \"%1 %2\"\n%3\n")
                    .arg(command.name, Roff(command.synopsis).replace('"', "\\(dq"), Roff(command.summary));
        text += QStringLiteral(".PP\n%1\n")
                    .arg(Roff(command.description).replace(QStringLiteral("\n\n"), QStringLiteral("\n.PP\n")));
        // Only the command's table is listed here, so the built-in help option does not appear in
        // the man page.
        for (const OptionSpec& spec : TableOf(command))
            text += QStringLiteral(".TP\n.B %1\n%2\n").arg(Roff(OptionTitle(spec)), Roff(spec.description));
    }
    text += QStringLiteral(
        ".SH FILES\n"
        ".TP\n.I $XDG_CONFIG_HOME/tolvane/Option.ini\nthe settings file of an installed program (seeded from "
        "\\fIPREFIX/share/tolvane/Option.ini\\fR or \\fI/etc/xdg/tolvane/Option.ini\\fR); a program run from its build "
        "folder or a portable copy keeps \\fIOption.ini\\fR in its own folder, or in \\fB$TOLVANE_HOME\\fR when set\n"
        ".TP\n.I $XDG_DATA_HOME/tolvane/journals\nthe journals of the last runs, for \\fBundo\\fR\n");
    return text;
}

}  // namespace tolvane::cli
